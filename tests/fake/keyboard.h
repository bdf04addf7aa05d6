// Simple Text Input, Text Input Ex and the key-code input over one queue of keys.
#pragma once

#include <deque>
#include <map>

#include "contracts/key_code_input.h"
#include "fake/service.h"
#include "uefi/abi/console.h"

namespace vorq::fake {

// `shift` is a set of EFI_..._PRESSED bits.
EFI_KEY_DATA ScanKey(uint16_t scan_code, uint32_t shift = 0);
EFI_KEY_DATA CharKey(char16_t character, uint32_t shift = 0);

class Keyboard {
 public:
  Keyboard();

  // While the runner has code running, each key is handled before the next is pressed and before
  // these return. Otherwise the keys wait in the queue, as one burst.
  void Press(const EFI_KEY_DATA& key);
  void Press(uint16_t scan_code, uint32_t shift = 0) { Press(ScanKey(scan_code, shift)); }
  void Type(StringView text);
  void Press(char16_t character, uint32_t shift = 0) { Press(CharKey(character, shift)); }

  // For blocking code that the test calls directly: one key each time that it falls idle.
  void PressWhenIdle(const EFI_KEY_DATA& key);
  void TypeWhenIdle(StringView text);

  size_t waiting() const { return keys_.size(); }
  // Keys that a reset threw away before anything read them.
  size_t dropped() const { return dropped_; }
  size_t notifications() const { return watches_.size(); }
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL& input() { return input_; }
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL& input_ex() { return input_ex_; }
  KeyCodeInputProtocol& key_code_input() { return key_code_input_; }

  EFI_KEY_TOGGLE_STATE toggles = EFI_TOGGLE_STATE_VALID;

  EFI_STATUS Reset(bool);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* key);
  EFI_STATUS ReadKey(KeyCodeRecord* key);
  EFI_STATUS SetState(const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION function,
                               void** registration);
  EFI_STATUS UnregisterKeyNotify(void* registration);

 private:
  struct Watch {
    EFI_KEY_DATA key;
    EFI_KEY_NOTIFY_FUNCTION function;
  };

  static void OnWait(EFI_EVENT event, void* keyboard);

  Bound<EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Keyboard> input_{this};
  Bound<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Keyboard> input_ex_{this};
  Bound<KeyCodeInputProtocol, Keyboard> key_code_input_{this};
  std::deque<EFI_KEY_DATA> keys_;
  std::map<void*, Watch> watches_;
  size_t dropped_ = 0;
};

}  // namespace vorq::fake
