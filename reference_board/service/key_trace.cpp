#include "reference_board/service/key_trace.h"

#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr uint64_t kPollsBeforeResting = 16;

}  // namespace

void SleepOneTick() {
  if (const Result<uefi::Event> tick = uefi::CreateTimerEvent(TimerRelative, 1)) {
    static_cast<void>(uefi::WaitForEvent({tick->Get()}));
  }
}

EFI_STATUS KeyTrace::Start() {
  const EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  auto* extended =
      TRY(uefi::HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(system.ConsoleInHandle));
  read_.Apply(system.ConIn->ReadKeyStroke, [](auto... arguments) {
    return Get().NoteRead(Get().read_.Original()(arguments...));
  });
  read_ex_.Apply(extended->ReadKeyStrokeEx, [](auto... arguments) {
    return Get().NoteRead(Get().read_ex_.Original()(arguments...));
  });
  TRY(Trace(system.ConIn->WaitForKey, wait_));
  return Trace(extended->WaitForKeyEx, wait_ex_);
}

EFI_STATUS KeyTrace::Trace(EFI_EVENT& wait_for_key, TracedEvent& traced) {
  const auto look = [this, &traced] {
    if (Succeeded(uefi::BootServices().CheckEvent(traced.patch.Original()))) {
      traced.replacement.Signal();
    } else {
      NotePoll();
    }
  };
  traced.replacement = TRY(uefi::Event::Create(EVT_NOTIFY_WAIT, look, TPL_NOTIFY));
  traced.patch.Apply(wait_for_key, traced.replacement.Get());
  return EFI_SUCCESS;
}

EFI_STATUS KeyTrace::NoteRead(EFI_STATUS status) {
  if (Succeeded(status)) {
    page_.NoteInput(uefi::Hardware::Get().ReadTimeStamp());
    ++page_.keys_taken;
  } else {
    NotePoll();
    RestIfIdle();
  }
  return status;
}

void KeyTrace::NotePoll() {
  ++page_.polls;
  ++page_.polls_since_input;
}

void KeyTrace::RestIfIdle() {
  if (std::exchange(blits_seen_, page_.blit_count) != page_.blit_count) polls_since_blit_ = 0;
  if (++polls_since_blit_ > kPollsBeforeResting && page_.polls_since_input > kPollsBeforeResting) {
    SleepOneTick();
  }
  page_.poll_time = uefi::Hardware::Get().ReadTimeStamp();
}

}  // namespace vorq::board
