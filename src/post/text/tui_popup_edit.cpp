#include "post/text/tui_popup_edit.h"

#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/text/text_colours.h"

namespace vorq::post {
namespace {

constexpr int kTextIndent = 2;     // The frame and a blank cell.
constexpr int kSpareColumns = 10;  // What the grid keeps free beside the widest popup.

}  // namespace

TuiPopupEdit::TuiPopupEdit(TextScreen& screen, engine::ControlRecord control, StringView text,
                           bool masked)
    : TuiPopup(screen, Layout::TitleInBorder, PopupColours()),
      control_(std::move(control)),
      field_(screen, {}, text, static_cast<int>(engine::GetIfrMaximum(control_.question)), masked) {
  backup_.reserve(field_.max_length());  // Growing later would leave copies behind.
  backup_ = field_.text();
  SetTitle(engine::GetHiiString(control_.hii_handle, control_.prompt_id).value_or(String()));
  Resize();
}

TuiPopupEdit::~TuiPopupEdit() {
  WipeText(backup_);
  screen().RestoreTextScreen(covered_);
}

void TuiPopupEdit::Resize() {
  const int wanted = std::max(WidthInCells(title()), field_.max_length()) + 2 * kTextIndent;
  const int widest = std::max(screen().grid.columns - kSpareColumns, 1);
  const int width = std::min(wanted, widest);
  const int rows = (wanted + widest - 1) / widest + field_.max_length() / width;
  SetDimensions(width, rows + kFrameCells);
}

void TuiPopupEdit::Draw() {
  TuiPopup::Draw();
  const CellRect input = {area().column + kTextIndent, area().row + 1,
                          area().width - 2 * kTextIndent, area().height - kFrameCells};
  const TextAttribute attribute = colours() & kForegroundMask;
  FillTextRectangle(screen(), input, attribute);
  PrintTextWrapped(screen(), input, field_.ShownText(), attribute);
}

TuiPopupEdit::Outcome TuiPopupEdit::HandleAction(const TuiAction& action) {
  switch (TranslateAction(action, area())) {
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Tab: break;
    case KeyAction::Enter:
      backup_ = text();
      return Entered{control_.variable_index, control_.var_offset,
                     engine::GetIfrStorageWidth(control_.question), text()};
    case KeyAction::Escape: field_.SetText(backup_); return Cancelled{};
    default:
      if (const auto* key = std::get_if<KeyCodeRecord>(&action)) field_.HandleKey(*key);
  }
  return {};
}

}  // namespace vorq::post
