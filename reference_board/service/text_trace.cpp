#include "reference_board/service/text_trace.h"

#include <algorithm>

#include "uefi/abi/hii.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

// These choose narrow or wide glyphs, and take no cell.
constexpr char16_t kFirstWidthMark = 0xFFF0;
// From here on, the glyphs of the console font take two cells.
constexpr char16_t kFirstAsianCharacter = 0x2E80;

}  // namespace

TextTrace::TextTrace(ServicePage& page) : page_(page), console_(*uefi::SystemTable().ConOut) {
  ClearAfter(EFI_SUCCESS);
  output_.Apply(console_.OutputString, [](Console* console, const char16_t* text) {
    const EFI_SIMPLE_TEXT_OUTPUT_MODE start = *console->Mode;
    const EFI_STATUS status = Get().output_.Original()(console, text);
    Get().Record(start, text);
    return status;
  });
  clear_.Apply(console_.ClearScreen, [](auto... arguments) {
    return Get().ClearAfter(Get().clear_.Original()(arguments...));
  });
  set_mode_.Apply(console_.SetMode, [](auto... arguments) {
    return Get().ClearAfter(Get().set_mode_.Original()(arguments...));
  });
  reset_.Apply(console_.Reset, [](auto... arguments) {
    return Get().ClearAfter(Get().reset_.Original()(arguments...));
  });
}

EFI_STATUS TextTrace::ClearAfter(EFI_STATUS status) {
  if (Succeeded(status)) page_.text.fill({});
  return status;
}

void TextTrace::Record(const EFI_SIMPLE_TEXT_OUTPUT_MODE& start, const char16_t* text) {
  size_t columns = 0;
  size_t rows = 0;
  if (Failed(console_.QueryMode(&console_, start.Mode, &columns, &rows))) return;
  auto& grid = page_.text;
  rows = std::min(rows, grid.size());
  columns = std::min(columns, grid[0].size());
  size_t column = std::min<size_t>(start.CursorColumn, columns - 1);
  size_t row = std::min<size_t>(start.CursorRow, rows - 1);

  for (; *text != u'\0'; ++text) {
    if (*text == CHAR_CARRIAGE_RETURN) {
      column = 0;
    } else if (*text == CHAR_LINEFEED) {
      ++row;
    } else if (*text == CHAR_BACKSPACE) {
      if (column > 0) grid[row][--column] = {};
    } else if (*text < kFirstWidthMark) {
      grid[row][column] = {*text, static_cast<uint16_t>(start.Attribute)};
      if (*text >= kFirstAsianCharacter && column + 1 < columns) grid[row][++column] = {WIDE_CHAR};
      column = (column + 1) % columns;
      if (column == 0) ++row;
    }
    if (row == rows) {
      std::copy(grid.begin() + 1, grid.begin() + rows, grid.begin());
      grid[--row] = {};
    }
  }
}

}  // namespace vorq::board
