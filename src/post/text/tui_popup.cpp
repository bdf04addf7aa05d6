#include "post/text/tui_popup.h"

#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {
namespace {

// A popup wider than the grid is narrowed to leave this many columns free.
constexpr int kOversizeMargin = 10;
// A corner and a space on either side of the title.
constexpr int kTitleMargin = 4;
constexpr int kTitlePanelRows = 2;

}  // namespace

void TuiPopup::Draw() {
  Centre();
  if (layout_ == Layout::Panels) return DrawPanels();
  DrawTextWindow(screen(), area(), colours(), {.shadow = true});
  DrawTitle(area().row);
  screen().MarkRowsDirty(area().row, area().last_row() + 1);
}

void TuiPopup::DrawCaption(StringView text, int row) const {
  if (text.empty()) return;
  PrintTextAligned(screen(), 0, screen().grid.columns, row, TextAlignment::Centre,
                   u' ' + String(text) + u' ', kKeepColours);
}

void TuiPopup::Centre() {
  const GridSize grid = screen().grid;
  if (area().width > grid.columns) SetDimensions(grid.columns - kOversizeMargin, area().height);
  SetPosition({(grid.columns - area().width) / 2, (grid.rows - area().height) / 2});
}

void TuiPopup::DrawTitle(int row) const {
  const bool fits = WidthInCells(title_) <= area().width;
  DrawCaption(fits ? title_ : Ellipsize(title_, area().width - kTitleMargin), row);
}

void TuiPopup::DrawPanels() const {
  const auto [column, row, width, height] = area();
  const auto legend_lines = SplitLines(legend_);
  const int above = title_.empty() ? 0 : kTitlePanelRows;
  const int below = legend_lines.empty() ? 0 : static_cast<int>(legend_lines.size()) + 1;
  const CellRect whole = {column, row - above, width, above + height + below};

  FillTextRectangle(screen(), whole, colours());
  if (above > 0) DrawTextBoxBorder(screen(), {column, whole.row, width, above + 1});
  if (below > 0) DrawTextBoxBorder(screen(), {column, area().last_row(), width, below + 1});
  DrawTextBoxBorder(screen(), whole);
  DrawTitle(row - 1);

  int legend_row = row + height;
  for (const StringView line : legend_lines) {
    DrawCaption(Ellipsize(line, width - kFrameCells), legend_row++);
  }
  screen().MarkRowsDirty(whole.row, whole.last_row());
}

}  // namespace vorq::post
