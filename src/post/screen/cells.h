// Places and colours on the grid of text cells.
#pragma once

#include <cstdint>

namespace vorq::post {

// An EFI text attribute: the foreground colour in bits 0-3, the background in bits 4-7.
using TextAttribute = uint8_t;

inline constexpr TextAttribute kForegroundMask = 0x0F;
inline constexpr TextAttribute kBackgroundMask = 0xF0;
inline constexpr TextAttribute kGreyOnBlack = 0x07;
inline constexpr TextAttribute kWhiteOnBlack = 0x0F;
inline constexpr TextAttribute kWhiteOnBlue = 0x1F;
// Text printed with this leaves the colours of its cells as they are.
inline constexpr TextAttribute kKeepColours = 0;

struct CellPosition {
  int column = 0;
  int row = 0;

  bool operator==(const CellPosition&) const = default;
};

struct GridSize {
  int columns = 0;
  int rows = 0;

  bool operator==(const GridSize&) const = default;
};

struct CellRect {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;

  constexpr int last_column() const { return column + width - 1; }
  constexpr int last_row() const { return row + height - 1; }
  constexpr bool Contains(CellPosition cell) const {
    return cell.column >= column && cell.column <= last_column() && cell.row >= row &&
           cell.row <= last_row();
  }
};

}  // namespace vorq::post
