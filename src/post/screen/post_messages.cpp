#include "post/screen/post_messages.h"

#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {

void PostMessages::PrintPostMessage(StringView text, PrintMode mode) {
  const int first_row = std::min(top_, cursor_.row);
  while (true) {
    const size_t line_end = text.find_first_of(u"\r\n");
    PrintLine(text.substr(0, line_end), mode);
    if (line_end == StringView::npos) break;
    cursor_ = {0, text[line_end] == u'\n' ? cursor_.row + 1 : cursor_.row};
    text.remove_prefix(line_end + 1);
  }

  const int last_row = cursor_.row;
  if (mode == PrintMode::MessageArea) {
    cursor_ = {0, cursor_.row + 1};
  } else {
    cursor_.column %= screen_.grid.columns;
    KeepCursorInArea();
  }
  if (placed_) {
    screen_.MarkRowsDirty(first_row, last_row);
    screen_.FlushTextScreen();
  }
}

// Prints a text without line ends, over as many rows as it needs.
void PostMessages::PrintLine(StringView line, PrintMode mode) {
  const int width = mode == PrintMode::MessageArea ? AreaWidth() : screen_.grid.columns;
  while (true) {
    if (mode == PrintMode::MessageArea && KeepCursorInArea()) cursor_.column = 0;
    StringView part = CutToCells(line, width - cursor_.column);
    if (part.empty() && cursor_.column == 0) part = line.substr(0, 1);
    PrintTextAt(screen_, cursor_, part, attribute_);
    cursor_.column += WidthInCells(part);
    line.remove_prefix(part.size());
    if (line.empty()) return;
    cursor_ = {0, cursor_.row + 1};
  }
}

int PostMessages::AreaWidth() const { return std::min(kAreaWidth, screen_.grid.columns); }

int PostMessages::AreaBottom() const { return std::min(kAreaBottom, screen_.grid.rows - 1); }

bool PostMessages::KeepCursorInArea() {
  if (cursor_.row <= AreaBottom()) return false;
  ScrollPostMessages();
  cursor_.row = AreaBottom();
  return true;
}

void PostMessages::ScrollPostMessages() {
  TextScreen& screen = screen_;
  const int bottom = AreaBottom();
  const int width = AreaWidth();
  if (top_ >= bottom) return;
  for (int row = top_; row < bottom; ++row) {
    std::copy_n(screen.LiveRow(row + 1).begin(), width, screen.LiveRow(row).begin());
  }
  for (TextCell& cell : screen.LiveRow(bottom).first(width)) cell.character = u' ';
}

void PostMessages::SetPostMessageTop(int first_row) {
  if (!placed_) MoveMessagesTo(std::min(first_row, AreaBottom()));
  placed_ = true;
  if (cursor_ == CellPosition{0, top_}) return;
  screen_.MarkRowsDirty(top_, cursor_.row);
  screen_.FlushTextScreen();
}

// Moves the messages printed so far down; the oldest go when they no longer fit.
void PostMessages::MoveMessagesTo(int first_row) {
  TextScreen& screen = screen_;
  const int end_row = std::min(cursor_.row + (cursor_.column > 0 ? 1 : 0), screen.grid.rows);
  const int kept_rows = std::min(end_row - top_, AreaBottom() + 1 - first_row);
  const int shift = first_row - (end_row - kept_rows);

  TextScreenBuffer before = screen_.SaveTextScreen();
  for (int row = top_; row < std::max(end_row, first_row + kept_rows); ++row) {
    const auto cells = screen.live.Row(row);
    if (row >= first_row && row < first_row + kept_rows) {
      std::copy_n(before.Row(row - shift).begin(), cells.size(), cells.begin());
    } else {
      std::fill(cells.begin(), cells.end(), TextCell{});
    }
  }
  cursor_.row += shift;
  top_ = first_row;
}

void PostMessages::ResetCursor(int row) { cursor_ = {0, row}; }

EFI_STATUS PostMessages::SetPostCursor(uint64_t column, uint64_t row) {
  const GridSize grid = screen_.grid;
  if (column >= static_cast<uint64_t>(grid.columns) || row >= static_cast<uint64_t>(grid.rows)) {
    return EFI_UNSUPPORTED;
  }
  cursor_ = {static_cast<int>(column), static_cast<int>(row)};
  return EFI_SUCCESS;
}

CellPosition PostMessages::GetPostCursor() const {
  const GridSize grid = screen_.grid;
  return {std::min(cursor_.column, grid.columns - 1), std::min(cursor_.row, grid.rows - 1)};
}

}  // namespace vorq::post
