// The keyboard, as the board's console driver offers it on the console-input handle.
#pragma once

#include "base/result.h"
#include "uefi/abi/console.h"

namespace vorq {

struct KeyCodeRecord {
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
  uint8_t reserved[3] = {};
  uint32_t key_position = 0;  // In the numbering of UEFI keyboard layouts.
  uint8_t driver_data[4] = {};

  // Such a record only reports a change of the shift or toggle state, and counts as no key.
  bool IsStateChange() const {
    return (toggle_state & EFI_KEY_STATE_EXPOSED) != 0 && scan_code == 0 && character == 0;
  }
};
static_assert(sizeof(KeyCodeRecord) == 20 && offsetof(KeyCodeRecord, key_position) == 12);

// A key of the extended text input, which does not say where on the keyboard the key lies.
constexpr KeyCodeRecord KeyCodeRecordOf(const EFI_KEY_DATA& key) {
  return {.scan_code = key.Key.ScanCode,
          .character = key.Key.UnicodeChar,
          .shift_state = key.KeyState.KeyShiftState,
          .toggle_state = key.KeyState.KeyToggleState};
}

struct KeyCodeInputProtocol {
  static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

  EFI_STATUS (*Reset)(KeyCodeInputProtocol* self, bool extended_verification);
  // An error when no key is waiting.
  EFI_STATUS (*ReadKey)(KeyCodeInputProtocol* self, KeyCodeRecord* key);
  EFI_EVENT wait_for_key;
};

Result<KeyCodeInputProtocol*> OpenKeyCodeInput();

// The first key that is waiting, or EFI_NOT_READY. The rest of its burst, up to a state-only
// record, is read and dropped, so that a held key does not run on after it is released.
Result<KeyCodeRecord> ReadFirstKeyOfBurst(KeyCodeInputProtocol& input);

// The next key. It polls, so it also serves inside a notification; it fails without a keyboard.
Result<KeyCodeRecord> PollUntilKey();

// Where `wanted` holds both sides of a modifier, either side will do. The valid bit is ignored.
bool MatchShiftState(uint32_t actual, uint32_t wanted);

}  // namespace vorq
