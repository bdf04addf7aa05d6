#include "gui/core/key_reader.h"

#include "uefi/abi/console.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::gui {

KeyReader::KeyReader()
    : key_code_input_(OpenKeyCodeInput().ValueOr(nullptr)),
      text_input_(uefi::FindProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(
          uefi::SystemTable().ConsoleInHandle)) {}

std::optional<KeyCodeRecord> KeyReader::Read() {
  if (key_code_input_ != nullptr) {
    const Result<KeyCodeRecord> key = ReadFirstKeyOfBurst(*key_code_input_);
    return key ? std::optional(*key) : std::nullopt;
  }
  EFI_KEY_DATA key{};
  if (text_input_ == nullptr || !Succeeded(text_input_->ReadKeyStrokeEx(text_input_, &key))) {
    return std::nullopt;
  }
  return KeyCodeRecordOf(key);
}

}  // namespace vorq::gui
