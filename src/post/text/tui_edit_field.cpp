#include "post/text/tui_edit_field.h"

#include "engine/hooks.h"
#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"
#include "post/text/text_colours.h"

namespace vorq::post {
namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr char16_t kLastPrintableAscii = u'~';
constexpr int kPromptGap = 2;

// Positions in the UEFI keyboard layout.
constexpr uint32_t kCapsLockKey = 31;
constexpr uint32_t kNumLockKey = 85;
constexpr uint32_t kScrollLockKey = 103;

bool OnlyChangesState(const KeyCodeRecord& key) {
  return key.key_position == kCapsLockKey || key.key_position == kNumLockKey ||
         key.key_position == kScrollLockKey || (key.scan_code == 0 && key.character == 0);
}

}  // namespace

void WipeText(String& text) {
  text.resize(text.capacity());
  Wipe(MutableElementBytes(text));
}

TuiEditField::TuiEditField(TextScreen& screen, StringView prompt, StringView text, int max_length,
                           bool masked)
    : TuiControl(screen, PopupColours()), prompt_(prompt), masked_(masked) {
  SetDimensions(max_length, 1);
  text_.reserve(max_length);  // Growing later would leave copies behind.
  SetText(text);
}

TuiEditField::~TuiEditField() { WipeText(text_); }

String TuiEditField::ShownText() const {
  return masked_ ? String(text_.size(), kMaskCharacter) : String(CutToCells(text_, max_length()));
}

std::optional<CellPosition> TuiEditField::Caret() const {
  const int used = WidthInCells(ShownText());
  if (used >= max_length()) return std::nullopt;
  return CellPosition{area().column + 1 + used, area().row};
}

void TuiEditField::Draw() {
  const auto [column, row, width, height] = area();
  const TextAttribute around = highlighted_ ? WithForeground(EFI_WHITE) : colours();
  const TextAttribute inside = highlighted_ ? colours() & kForegroundMask : colours();
  PrintTextAt(screen(), {column - WidthInCells(prompt_) - kPromptGap, row}, prompt_, around);
  PrintTextAt(screen(), {column, row}, u"[", around);
  FillTextRectangle(screen(), {column + 1, row, width, height}, inside);
  PrintTextAt(screen(), {column + 1, row}, ShownText(), inside);
  PrintTextAt(screen(), {column + 1 + width, row}, u"]", around);
  screen().MarkRowsDirty(row, row);
}

bool TuiEditField::Takes(char16_t character) const {
  return IsPrintable(character) && (!masked_ || character <= kLastPrintableAscii) &&
         static_cast<int>(text_.size()) < max_length();
}

void TuiEditField::HandleKey(const KeyCodeRecord& key) {
  switch (engine::TranslateKeyToAction(key)) {
    case KeyAction::Left:
    case KeyAction::Right: return;
    case KeyAction::Backspace:
      if (!text_.empty()) text_.pop_back();
      return;
    default:
      if (OnlyChangesState(key)) return;
      if (!Takes(key.character)) return engine::CallHook(engine::HookId::HookInvalidKey);
      text_ += key.character;
  }
}

}  // namespace vorq::post
