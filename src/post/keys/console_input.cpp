#include "post/keys/console_input.h"

#include "uefi/abi/console.h"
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

void TakeConsoleKeys() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = uefi::SystemTable().ConIn;
  if (in == nullptr) return;
  for (EFI_INPUT_KEY key{}; Succeeded(in->ReadKeyStroke(in, &key));) {
  }
}

}  // namespace vorq::post
