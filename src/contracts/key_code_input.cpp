#include "contracts/key_code_input.h"

#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq {
namespace {

constexpr uint32_t kModifierPairs[] = {
    EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
};

}  // namespace

Result<KeyCodeInputProtocol*> OpenKeyCodeInput() {
  return uefi::HandleProtocol<KeyCodeInputProtocol>(uefi::SystemTable().ConsoleInHandle);
}

Result<KeyCodeRecord> ReadFirstKeyOfBurst(KeyCodeInputProtocol& input) {
  KeyCodeRecord first;
  do {
    first = {};
    TRY(input.ReadKey(&input, &first));
  } while (first.IsStateChange());
  // A state-only record parts one burst from the next: the key after it is kept for the next read.
  for (KeyCodeRecord key; Succeeded(input.ReadKey(&input, &key)) && !key.IsStateChange();) {
    key = {};
  }
  return first;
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

bool MatchShiftState(uint32_t actual, uint32_t wanted) {
  for (const uint32_t pair : kModifierPairs) {
    if ((wanted & pair) == pair && (actual & pair) != 0) actual |= pair;
  }
  return ((actual ^ wanted) & ~EFI_SHIFT_STATE_VALID) == 0;
}

}  // namespace vorq
