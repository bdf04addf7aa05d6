#include "post/text/tui_action.h"

#include "engine/hooks.h"

namespace vorq::post {
namespace {

constexpr uint64_t kTickPeriod = uefi::Milliseconds(100);
constexpr uint64_t kKeyTimeout = uefi::Milliseconds(50);

}  // namespace

TuiActionSource::TuiActionSource()
    : timer_(uefi::CreateTimerEvent(TimerPeriodic, kTickPeriod, [this] { ++ticks_; }).ValueOr({})) {
}

std::optional<TuiAction> TuiActionSource::GetAction() {
  if (ticks_ > 0) return TuiTicks{std::exchange(ticks_, 0)};
  if (const auto key = ReadKeyWithTimeout()) return *key;
  return std::nullopt;
}

Result<KeyCodeRecord> ReadKeyWithTimeout() {
  KeyCodeInputProtocol* input = TRY(OpenKeyCodeInput());
  const uefi::Event timeout = TRY(uefi::CreateTimerEvent(TimerRelative, kKeyTimeout));
  // Inside a notification the firmware refuses to wait; the read then simply polls.
  const auto signalled = uefi::WaitForEvent({input->wait_for_key, timeout.Get()});
  if (signalled && *signalled != 0) return EFI_NOT_READY;
  return ReadFirstKeyOfBurst(*input);
}

const KeyCodeRecord* KeyOf(const std::optional<TuiAction>& action) {
  return action ? std::get_if<KeyCodeRecord>(&*action) : nullptr;
}

KeyAction TranslateAction(const TuiAction& action, CellRect box) {
  if (const auto* key = std::get_if<KeyCodeRecord>(&action)) {
    return engine::TranslateKeyToAction(*key);
  }
  const auto* pointer = std::get_if<TextPointerEvent>(&action);
  if (!pointer) return KeyAction::Other;
  const KeyAction meaning = engine::TranslatePointerToAction(*pointer);
  const bool clicked = meaning == KeyAction::Enter || meaning == KeyAction::PointerClick;
  const CellPosition cell = {static_cast<int>(pointer->column), static_cast<int>(pointer->row)};
  return clicked && !box.Contains(cell) ? KeyAction::Escape : meaning;
}

PostKeyResult ToKeyResult(const KeyCodeRecord& key) {
  return {key.scan_code, key.character, key.shift_state};
}

}  // namespace vorq::post
