/*
 * Draws a code point as a framed box with its hexadecimal digits in two rows. The digit glyphs
 * come from the caller's `digit` function. They are all rendered and measured first, because the
 * widest advance and the greatest height set the size of the box; then the frame is filled in and
 * each digit is stamped into its cell.
 */
#include "gfx/code_point_box.h"

#include <algorithm>
#include <array>

namespace vorq::gfx {
namespace {

constexpr int kRows = 2;
constexpr int kDigitsInPlaneZero = 4;
constexpr int kDigitsBeyond = 6;  // Up to U+10FFFF.
constexpr char32_t kLastInPlaneZero = 0xFFFF;
constexpr int kBitsPerDigit = 4;
constexpr char32_t kDigitMask = 0xF;
constexpr std::array<char32_t, 16> kHexDigits = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                                 U'8', U'9', U'A', U'B', U'C', U'D', U'E', U'F'};
// The digits are two fifths of the em, so that two rows of them fill a box of a capital's height.
constexpr int kDigitSizeNumerator = 2;
constexpr int kDigitSizeDenominator = 5;
constexpr int kEmPerFrameWidth = 16;
constexpr int kEmPerBearing = 12;
constexpr int kPadding = 1;  // Between the frame and the digits, and between the rows.
constexpr uint8_t kFull = 255;

void FillRect(Mask& mask, const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y)
    std::fill_n(mask.At(area.left, y), area.Width(), kFull);
}

// Adds the glyph's coverage with its pen at `pen`, as far as the mask reaches.
void Stamp(Mask& mask, const Mask& glyph, Point pen) {
  const Rect placed = glyph.Bounds().Translated(pen.x, pen.y);
  const Rect area = placed.Intersection(mask.Bounds());
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      uint8_t& coverage = *mask.At(x, y);
      // Taking the larger coverage instead of the sum cannot overflow and leaves the frame whole
      // where a digit overlaps it.
      coverage = std::max(coverage, glyph.Sample(x - pen.x, y - pen.y));
    }
  }
}

}  // namespace

Glyph CodePointBox(char32_t code_point, int size, const DigitRenderer& digit) {
  // Four digits make two columns and six make three. Shorter values get leading zeros.
  const int count = code_point > kLastInPlaneZero ? kDigitsBeyond : kDigitsInPlaneZero;
  const int columns = count / kRows;
  const int digit_size = std::max(1, size * kDigitSizeNumerator / kDigitSizeDenominator);
  std::array<Glyph, kDigitsBeyond> digits;
  int cell_width = 1;
  int digit_height = 1;  // Above the baseline.
  for (int place = 0; place < count; ++place) {
    // The highest digit comes first: 0x20AC is shifted by 12, 8, 4 and 0, which puts 2 and 0 in
    // the upper row and A and C in the lower.
    const int shift = (count - 1 - place) * kBitsPerDigit;
    Glyph& glyph = digits[static_cast<size_t>(place)];
    glyph = digit(kHexDigits[(code_point >> shift) & kDigitMask], digit_size);
    cell_width = std::max(cell_width, glyph.advance);
    // Heights above the baseline are negative coordinates, hence the sign.
    digit_height = std::max(digit_height, -glyph.mask.Bounds().top);
  }

  const int frame = std::max(1, size / kEmPerFrameWidth);
  const int bearing = std::max(1, size / kEmPerBearing);
  const int inset = frame + kPadding;
  const int width = (2 * inset) + (columns * cell_width);
  const int height = (2 * inset) + (kRows * digit_height) + kPadding;
  // The box stands on the baseline. At size 20, with cells 5 wide and digits 6 high, the inset is
  // 2, the width 4 + 10 = 14, the height 4 + 12 + 1 = 17, and the top lies at -17.
  const Rect box = Rect::FromSize(bearing, -height, width, height);
  Mask mask(box);
  FillRect(mask, {box.left, box.top, box.right, box.top + frame});
  FillRect(mask, {box.left, box.bottom - frame, box.right, box.bottom});
  FillRect(mask, {box.left, box.top, box.left + frame, box.bottom});
  FillRect(mask, {box.right - frame, box.top, box.right, box.bottom});
  for (int place = 0; place < count; ++place) {
    const int row = place / columns;
    const int column = place % columns;
    // The pen is on the baseline of its row, so a full digit height is added even for the first.
    // In that box the rows stand at -9 and -2.
    const Point pen = {box.left + inset + (column * cell_width),
                       box.top + inset + ((row + 1) * digit_height) + (row * kPadding)};
    Stamp(mask, digits[static_cast<size_t>(place)].mask, pen);
  }
  // The bearing counts on both sides, so the 14 wide box advances the pen by 16.
  return {.advance = width + (2 * bearing), .mask = std::move(mask)};
}

}  // namespace vorq::gfx
