// Shows the host when keys are taken, and when a program is waiting for one.
#pragma once

#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "reference_board/common/service_page.h"
#include "uefi/abi/console.h"
#include "uefi/event.h"

namespace vorq::board {

// Lets the processor rest until the next timer tick. Does nothing above TPL_APPLICATION.
void SleepOneTick();

// Keys are counted and never recorded, since they may spell a password. A program that does nothing
// but poll is made to rest between its polls, which spares the host's processor.
class KeyTrace : public Instance<KeyTrace> {
 public:
  explicit KeyTrace(ServicePage& page) : page_(page) {}

  EFI_STATUS Start();

 private:
  struct TracedEvent {
    uefi::Event replacement;
    Patch<EFI_EVENT> patch;
  };

  EFI_STATUS Trace(EFI_EVENT& wait_for_key, TracedEvent& traced);
  EFI_STATUS NoteRead(EFI_STATUS status);
  void NotePoll();
  void RestIfIdle();

  ServicePage& page_;
  uint64_t blits_seen_ = 0;
  uint64_t polls_since_blit_ = 0;
  Patch<decltype(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke)> read_;
  Patch<decltype(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::ReadKeyStrokeEx)> read_ex_;
  TracedEvent wait_;
  TracedEvent wait_ex_;
};

}  // namespace vorq::board
