// The in-memory copy of the console. Everything is drawn here first; a flush sends the console
// only what changed, because console output through the firmware is slow.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "base/result.h"
#include "post/screen/cells.h"
#include "uefi/abi/console.h"

namespace vorq::post {

inline constexpr GridSize kFullGrid = {100, 31};
// Stands in when the console cannot tell or take its size.
inline constexpr GridSize kFallbackGrid = {80, 24};

struct TextCell {
  char16_t character = u' ';
  TextAttribute attribute = kGreyOnBlack;

  bool operator==(const TextCell&) const = default;
};

// The cells of the largest grid. A wide character stands in the first of its two cells.
class TextScreenBuffer {
 public:
  explicit TextScreenBuffer(TextCell fill = {}) : cells_(kCellCount, fill) {}

  std::span<TextCell> Row(int row) { return std::span(cells_).subspan(row * kStride, kStride); }
  void Fill(TextCell cell) { std::fill(cells_.begin(), cells_.end(), cell); }

 private:
  static constexpr size_t kStride = kFullGrid.columns;
  static constexpr size_t kCellCount = kStride * kFullGrid.rows;

  std::vector<TextCell> cells_;
};

struct TextScreen {
  struct RowRange {
    int first;
    int last;
  };
  // Equals no cell that can be drawn, so a flush rewrites it.
  static constexpr TextCell kUnknownCell = {0, 0};

  int last_row() const { return grid.rows - 1; }
  // The cells of a row that lie inside the grid.
  std::span<TextCell> LiveRow(int row) { return live.Row(row).first(grid.columns); }
  std::span<TextCell> ShadowRow(int row) { return shadow.Row(row).first(grid.columns); }

  // Changes the grid, not the console's mode.
  void SetTextGrid(GridSize size);
  // Resets the console into the mode of the grid's size; without one, into mode 0 and
  // kFallbackGrid.
  EFI_STATUS SetConsoleModeForGrid();

  // Blanks the live buffer alone.
  void ClearTextScreen();
  // Blanks the console alone, and hides its cursor.
  void ClearConsole(TextAttribute attribute = kGreyOnBlack);
  // Blanks both.
  void ResetTextScreen();
  // Call after something else has drawn over the console: flushed rows are then written in full.
  void ForgetConsoleContent();

  TextScreenBuffer SaveTextScreen() const { return live; }
  // Brings a saved screen back and rewrites the whole console.
  void RestoreTextScreen(const TextScreenBuffer& saved);

  // Adds rows to those that the next flush looks at. Drawing does not do this by itself.
  void MarkRowsDirty(int first, int last);
  void MarkAllRowsDirty();
  void FlushTextScreen();
  // Writes the rows a character at a time, changed or not.
  void FlushTextScreenRows(int first, int last);

  GridSize grid = kFullGrid;  // Never larger than kFullGrid.
  TextScreenBuffer live;
  TextScreenBuffer shadow{kUnknownCell};  // What the console shows.
  std::optional<RowRange> dirty_rows;
};

// The firmware's text output; null until a console is connected.
EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Console();
// The size of the console's current mode, when it can be read.
std::optional<GridSize> QueryConsoleSize();

}  // namespace vorq::post
