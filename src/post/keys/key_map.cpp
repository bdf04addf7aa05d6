#include "post/keys/key_map.h"

#include "base/text.h"

namespace vorq::post {
namespace {

struct KeyRow {
  KeyAction action;
  PostKeyResult key;
};

constexpr uint32_t kEitherShift = EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

constexpr KeyRow kKeyActionMap[] = {
    {KeyAction::Enter, CharacterKey(CHAR_CARRIAGE_RETURN)},
    {KeyAction::Tab, CharacterKey(CHAR_TAB)},
    {KeyAction::BackTab, {SCAN_NULL, CHAR_TAB, EFI_SHIFT_STATE_VALID | kEitherShift}},
    {KeyAction::Backspace, CharacterKey(CHAR_BACKSPACE)},
    {KeyAction::Minus, CharacterKey(u'-')},
    {KeyAction::Space, CharacterKey(u' ')},
    {KeyAction::Plus, CharacterKey(u'+')},
    {KeyAction::Left, ScanKey(SCAN_LEFT)},
    {KeyAction::Right, ScanKey(SCAN_RIGHT)},
    {KeyAction::Up, ScanKey(SCAN_UP)},
    {KeyAction::Down, ScanKey(SCAN_DOWN)},
    {KeyAction::Escape, ScanKey(SCAN_ESC)},
    {KeyAction::PageUp, ScanKey(SCAN_PAGE_UP)},
    {KeyAction::PageDown, ScanKey(SCAN_PAGE_DOWN)},
    {KeyAction::LetterK, CharacterKey(u'k')},
    {KeyAction::LetterM, CharacterKey(u'm')},
    {KeyAction::Home, ScanKey(SCAN_HOME)},
    {KeyAction::End, ScanKey(SCAN_END)},
};

struct PointerRow {
  uint32_t event_kind;
  KeyAction action;
};

constexpr PointerRow kPointerActionMap[] = {
    {TextPointerEvent::kCancel, KeyAction::Escape},
    {TextPointerEvent::kClick, KeyAction::PointerClick},
    {TextPointerEvent::kChoose, KeyAction::Enter},
    {TextPointerEvent::kPress, KeyAction::PointerPress},
    {TextPointerEvent::kRelease, KeyAction::PointerRelease},
};

}  // namespace

KeyAction MapKeyToAction(const KeyCodeRecord& key) {
  for (const KeyRow& row : kKeyActionMap) {
    if (KeyMatches(key, row.key)) return row.action;
  }
  if (IsLetter(key.character)) return KeyAction::Letter;
  return IsDigit(key.character) ? KeyAction::Digit : KeyAction::Other;
}

KeyAction MapMouseToAction(const TextPointerEvent& event) {
  for (const PointerRow& row : kPointerActionMap) {
    if (row.event_kind == event.kind) return row.action;
  }
  return KeyAction::Other;
}

bool KeyMatches(const KeyCodeRecord& key, const PostKeyResult& wanted) {
  return key.scan_code == wanted.scan_code && key.character == wanted.character &&
         MatchShiftState(key.shift_state, wanted.shift_state);
}

}  // namespace vorq::post
