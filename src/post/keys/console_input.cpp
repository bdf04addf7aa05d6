#include "post/keys/console_input.h"

#include "uefi/event.h"
#include "uefi/firmware.h"

namespace vorq::post {

void ResetConsoleInput() {
  if (EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = uefi::SystemTable().ConIn) in->Reset(in, false);
}

void WaitForConsoleKey() {
  if (const EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = uefi::SystemTable().ConIn) {
    std::ignore = uefi::WaitForEvent({in->WaitForKey});
  }
}

Result<KeyCodeRecord> PollUntilKey() {
  constexpr size_t kPollPauseMs = 1;
  KeyCodeInputProtocol* input = TRY(OpenKeyCodeInput());
  while (true) {
    KeyCodeRecord key;
    if (Succeeded(input->ReadKey(input, &key)) && !key.IsStateChange()) return key;
    uefi::StallMilliseconds(kPollPauseMs);
  }
}

}  // namespace vorq::post
