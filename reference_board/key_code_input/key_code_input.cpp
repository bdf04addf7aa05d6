#include "reference_board/key_code_input/key_code_input.h"

#include "uefi/firmware.h"

namespace vorq::board {

EFI_STATUS KeyCodeInput::Start() {
  EFI_HANDLE console = uefi::SystemTable().ConsoleInHandle;
  keyboard_ = TRY(uefi::HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(console));
  const auto look = [this] {
    if (HasKey()) wait_for_key_.Signal();
  };
  wait_for_key_ = TRY(uefi::Event::Create(EVT_NOTIFY_WAIT, look));
  input_.wait_for_key = wait_for_key_.Get();
  installed_input_ = TRY(uefi::InstalledProtocol::Install(input_, console));
  installed_injection_ = TRY(uefi::InstalledProtocol::Install(injection_));
  return EFI_SUCCESS;
}

bool KeyCodeInput::HasKey() const {
  return !injected_.empty() || Succeeded(uefi::BootServices().CheckEvent(keyboard_->WaitForKeyEx));
}

EFI_STATUS KeyCodeInput::Reset(KeyCodeInputProtocol* /*self*/, bool extended_verification) {
  KeyCodeInput& driver = Get();
  driver.injected_.clear();
  return driver.keyboard_->Reset(driver.keyboard_, extended_verification);
}

EFI_STATUS KeyCodeInput::ReadKey(KeyCodeInputProtocol* /*self*/, KeyCodeRecord* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  KeyCodeInput& driver = Get();
  if (!driver.injected_.empty()) {
    const uefi::ScopedTpl undivided(TPL_NOTIFY);
    *key = driver.injected_.front();
    driver.injected_.erase(driver.injected_.begin());
    return EFI_SUCCESS;
  }
  EFI_KEY_DATA data = {};
  TRY(driver.keyboard_->ReadKeyStrokeEx(driver.keyboard_, &data));
  *key = KeyCodeRecordOf(data);
  return EFI_SUCCESS;
}

void KeyCodeInput::Type(const KeyCodeRecord* key) {
  const uefi::ScopedTpl undivided(TPL_NOTIFY);
  Get().injected_.push_back(*key);
}

}  // namespace vorq::board
