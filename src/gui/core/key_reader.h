#pragma once

#include <optional>

#include "contracts/key_code_input.h"

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

namespace vorq::gui {

// The console's keyboard: the key-code input where there is one, else the extended text input.
class KeyReader {
 public:
  KeyReader();

  bool HasKeyCodeInput() const { return key_code_input_ != nullptr; }
  // Never waits. The key-code input's further keys are dropped, so that a held key cannot queue up
  // behind a slow repaint.
  std::optional<KeyCodeRecord> Read();

 private:
  KeyCodeInputProtocol* key_code_input_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ = nullptr;
};

}  // namespace vorq::gui
