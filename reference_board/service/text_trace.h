// Keeps a copy of the text console on the service page.
#pragma once

#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "reference_board/common/service_page.h"
#include "uefi/abi/console.h"

namespace vorq::board {

class TextTrace : public Instance<TextTrace> {
 public:
  explicit TextTrace(ServicePage& page);

 private:
  using Console = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  // `start` is the console's state before it took the text.
  void Record(const EFI_SIMPLE_TEXT_OUTPUT_MODE& start, const char16_t* text);
  EFI_STATUS ClearAfter(EFI_STATUS status);

  ServicePage& page_;
  Console& console_;
  Patch<decltype(Console::OutputString)> output_;
  Patch<decltype(Console::ClearScreen)> clear_;
  Patch<decltype(Console::SetMode)> set_mode_;
  Patch<decltype(Console::Reset)> reset_;
};

}  // namespace vorq::board
