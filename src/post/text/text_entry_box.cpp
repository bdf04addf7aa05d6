#include "post/text/text_entry_box.h"

#include <memory>
#include <vector>

#include "engine/hii_strings.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"
#include "post/text/text_colours.h"
#include "post/text/tui_action.h"
#include "post/text/tui_edit_field.h"
#include "post/text/tui_popup.h"

namespace vorq::post {
namespace {

constexpr int kFieldPadding = 12;  // Around and between the widest prompt and the longest field.
constexpr int kPromptIndent = 6;
constexpr int kTitlePadding = 8;
constexpr int kBracketCells = 2;
constexpr int kSpareCells = 2;  // What the grid keeps free, each way.

class TextEntryBox {
 public:
  TextEntryBox(TextScreen& screen, EFI_HII_HANDLE strings, StringView title,
               std::span<const PostTextEntryField> fields, PostTextEntryFilter filter)
      : screen_(screen),
        fields_(fields),
        filter_(filter),
        frame_(screen, TuiPopup::Layout::Panels, PopupColours()) {
    for (const PostTextEntryField& field : fields) {
      edits_.push_back(std::make_unique<TuiEditField>(
          screen, engine::GetHiiString(strings, field.prompt_string_id).value_or(String()),
          FieldText({field.text, field.max_length}), field.max_length, field.masked != 0));
    }
    frame_.SetTitle(title);
    SizeFrame(WidthInCells(title));
  }

  bool FitsGrid() const {
    return frame_.area().width <= screen_.grid.columns - kSpareCells &&
           frame_.area().height <= screen_.grid.rows - kSpareCells;
  }

  EFI_STATUS RunTextEntryBox() {
    TuiActionSource source;
    while (true) {
      Draw();
      screen_.FlushTextScreen();
      ShowCaret();
      const auto action = source.GetAction();
      if (!action) continue;
      if (const auto status = HandleAction(*action)) return *status;
    }
  }

 private:
  void SizeFrame(int title_width) {
    int prompt = 0;
    int input = 0;
    for (const auto& edit : edits_) {
      prompt = std::max(prompt, WidthInCells(edit->prompt()));
      input = std::max(input, edit->max_length());
    }
    int width = prompt + input + kFieldPadding;
    field_column_ = prompt + kPromptIndent;
    if (title_width > width) {
      width = title_width + kTitlePadding;
      field_column_ = (width - input - prompt - kBracketCells) / 2 + prompt;
    }
    frame_.SetDimensions(width, static_cast<int>(edits_.size()) + TuiPopup::kFrameCells);
  }

  void Draw() {
    frame_.Draw();
    int row = frame_.area().row;
    for (const auto& edit : edits_) {
      edit->SetPosition({frame_.area().column + field_column_, ++row});
      edit->SetHighlighted(edit == edits_[current_]);
      edit->Draw();
    }
  }

  // A flush hides and moves the console's cursor only when it had something to write.
  void ShowCaret() {
    auto* console = Console();
    const auto caret = edits_[current_]->Caret();
    if (!caret || console->Mode->CursorVisible) return;
    console->SetAttribute(console, frame_.colours());
    console->SetCursorPosition(console, caret->column, caret->row);
    console->EnableCursor(console, true);
  }

  // The box's result, once the action ends it.
  std::optional<EFI_STATUS> HandleAction(const TuiAction& action) {
    const size_t last = edits_.size() - 1;
    switch (TranslateAction(action, frame_.area())) {
      case KeyAction::Escape: return EFI_ABORTED;
      case KeyAction::Enter:
        if (current_ == last) return StoreTexts();
        [[fallthrough]];
      case KeyAction::Down:
      case KeyAction::Tab: current_ = std::min(current_ + 1, last); break;
      case KeyAction::Up:
        if (current_ > 0) --current_;
        break;
      case KeyAction::Home: current_ = 0; break;
      case KeyAction::End: current_ = last; break;
      default:
        const auto* key = std::get_if<KeyCodeRecord>(&action);
        if (key && Admits(key->character)) edits_[current_]->HandleKey(*key);
    }
    return std::nullopt;
  }

  // Editing keys always reach the field; printable characters only when its class allows them.
  bool Admits(char16_t character) const {
    if (!IsPrintable(character)) return true;
    switch (fields_[current_].character_class) {
      case PostCharacterClass::Digits: return IsDigit(character);
      case PostCharacterClass::Letters: return IsLetter(character);
      case PostCharacterClass::LettersOrDigits: return IsDigit(character) || IsLetter(character);
      case PostCharacterClass::AskFilter:
        return !filter_ || filter_(static_cast<uint16_t>(current_), character,
                                   edits_[current_]->text().c_str());
      default: return true;
    }
  }

  EFI_STATUS StoreTexts() const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      const String& text = edits_[i]->text();
      std::copy_n(text.c_str(), text.size() + 1, fields_[i].text);
    }
    return EFI_SUCCESS;
  }

  TextScreen& screen_;
  std::span<const PostTextEntryField> fields_;
  PostTextEntryFilter filter_;
  TuiPopup frame_;
  std::vector<std::unique_ptr<TuiEditField>> edits_;
  int field_column_ = 0;  // Counted from the frame's left edge.
  size_t current_ = 0;
};

}  // namespace

EFI_STATUS ShowTextEntryBox(TextScreen& screen, EFI_HII_HANDLE strings, uint16_t title_id,
                            std::span<const PostTextEntryField> fields,
                            PostTextEntryFilter filter) {
  if (!strings) return EFI_UNSUPPORTED;
  const auto title = engine::GetHiiString(strings, title_id);
  if (!title) return EFI_UNSUPPORTED;
  const auto unusable = [](const auto& field) { return !field.text || field.max_length == 0; };
  if (fields.empty() || std::any_of(fields.begin(), fields.end(), unusable)) {
    return EFI_INVALID_PARAMETER;
  }
  TextEntryBox box(screen, strings, *title, fields, filter);
  if (!box.FitsGrid()) return EFI_UNSUPPORTED;

  const uefi::ScopedTpl application_level(TPL_APPLICATION);
  auto* console = Console();
  const bool cursor_was_visible = console->Mode->CursorVisible;
  const TextScreenBuffer covered = screen.SaveTextScreen();
  const EFI_STATUS status = box.RunTextEntryBox();
  screen.RestoreTextScreen(covered);
  console->EnableCursor(console, cursor_was_visible);
  return status;
}

}  // namespace vorq::post
