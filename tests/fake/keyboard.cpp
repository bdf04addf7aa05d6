#include "fake/keyboard.h"

#include "fake/events.h"
#include "fake/firmware.h"
#include "fake/runner.h"

namespace vorq::fake {
namespace {

// A registration without a shift state matches the key in any state.
bool Matches(const EFI_KEY_DATA& wanted, const EFI_KEY_DATA& key) {
  const uint32_t shift = wanted.KeyState.KeyShiftState;
  return wanted.Key.ScanCode == key.Key.ScanCode && wanted.Key.UnicodeChar == key.Key.UnicodeChar &&
         (shift == 0 || shift == key.KeyState.KeyShiftState);
}

}  // namespace

EFI_KEY_DATA ScanKey(uint16_t scan_code, uint32_t shift) {
  return {{scan_code, 0}, {EFI_SHIFT_STATE_VALID | shift, 0}};
}

EFI_KEY_DATA CharKey(char16_t character, uint32_t shift) {
  return {{SCAN_NULL, character}, {EFI_SHIFT_STATE_VALID | shift, 0}};
}

Keyboard::Keyboard() {
  FAKE_BIND(input_, "Keyboard", Reset, TPL_CALLBACK);
  FAKE_BIND(input_, "Keyboard", ReadKeyStroke, TPL_NOTIFY);
  FAKE_BIND(input_ex_, "Keyboard", Reset, TPL_CALLBACK);
  FAKE_BIND(input_ex_, "Keyboard", ReadKeyStrokeEx, TPL_NOTIFY);
  FAKE_BIND(input_ex_, "Keyboard", SetState, TPL_NOTIFY);
  FAKE_BIND(input_ex_, "Keyboard", RegisterKeyNotify, TPL_NOTIFY);
  FAKE_BIND_RELEASE(input_ex_, "Keyboard", UnregisterKeyNotify, TPL_NOTIFY);
  FAKE_BIND(key_code_input_, "Keyboard", Reset, TPL_CALLBACK);
  FAKE_BIND(key_code_input_, "Keyboard", ReadKey, TPL_NOTIFY);
  Events& events = Firmware::Get().events();
  events.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &input_.WaitForKey);
  events.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &input_ex_.WaitForKeyEx);
  events.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, OnWait, this, &key_code_input_.wait_for_key);
}

void Keyboard::Press(const EFI_KEY_DATA& key) {
  EFI_KEY_DATA pressed = key;
  if (pressed.KeyState.KeyToggleState == 0) pressed.KeyState.KeyToggleState = toggles;
  keys_.push_back(pressed);
  for (const auto watches = watches_; const auto& [registration, watch] : watches) {
    if (Matches(watch.key, pressed)) watch.function(&pressed);
  }
  Firmware::Get().runner().Deliver();
}

void Keyboard::Type(StringView text) {
  for (const char16_t character : text) Press(CharKey(character));
}

void Keyboard::PressWhenIdle(const EFI_KEY_DATA& key) {
  Firmware::Get().runner().WhenIdle([this, key] { Press(key); });
}

void Keyboard::TypeWhenIdle(StringView text) {
  for (const char16_t character : text) PressWhenIdle(CharKey(character));
}

EFI_STATUS Keyboard::Reset(bool /*thorough*/) {
  dropped_ += keys_.size();
  keys_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data{};
  TRY(ReadKeyStrokeEx(&data));
  *key = data.Key;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStrokeEx(EFI_KEY_DATA* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  Runner& runner = Firmware::Get().runner();
  if (keys_.empty()) {
    *key = {{}, {EFI_SHIFT_STATE_VALID, toggles}};
    runner.NoteEmptyPoll();
    return EFI_NOT_READY;
  }
  *key = keys_.front();
  keys_.pop_front();
  runner.NoteActivity();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKey(KeyCodeRecord* key) {
  EFI_KEY_DATA data{};
  TRY(ReadKeyStrokeEx(&data));
  *key = KeyCodeRecordOf(data);
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::SetState(const EFI_KEY_TOGGLE_STATE* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  if ((*state & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  toggles = *state;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION function,
                                       void** registration) {
  if (key == nullptr || function == nullptr || registration == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  *registration = NewToken();
  watches_[*registration] = {*key, function};
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::UnregisterKeyNotify(void* registration) {
  return watches_.erase(registration) == 0 ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

void Keyboard::OnWait(EFI_EVENT event, void* keyboard) {
  Firmware& firmware = Firmware::Get();
  if (static_cast<Keyboard*>(keyboard)->keys_.empty()) return firmware.runner().NoteEmptyPoll();
  firmware.events().SignalEvent(event);
}

}  // namespace vorq::fake
