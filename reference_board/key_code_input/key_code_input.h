// The key-code input interface, over the firmware's extended text input.
#pragma once

#include <vector>

#include "base/instance.h"
#include "reference_board/common/key_injection.h"
#include "uefi/event.h"

namespace vorq::board {

// Text input does not say where on the keyboard a key lies, so the key position stays 0.
class KeyCodeInput : public Instance<KeyCodeInput> {
 public:
  EFI_STATUS Start();

 private:
  static EFI_STATUS Reset(KeyCodeInputProtocol* self, bool extended_verification);
  static EFI_STATUS ReadKey(KeyCodeInputProtocol* self, KeyCodeRecord* key);
  static void Type(const KeyCodeRecord* key);
  bool HasKey() const;

  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* keyboard_ = nullptr;
  std::vector<KeyCodeRecord> injected_;
  uefi::Event wait_for_key_;
  KeyCodeInputProtocol input_ = {Reset, ReadKey, nullptr};
  KeyInjectionProtocol injection_ = {Type};
  uefi::InstalledProtocol installed_input_;
  uefi::InstalledProtocol installed_injection_;
};

}  // namespace vorq::board
