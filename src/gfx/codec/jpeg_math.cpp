/*
 * Does the arithmetic between coefficients and pixels: one 8-point pass of the inverse DCT, which
 * the scan decoder runs over each row and then each column of a block, and the colour conversion
 * of one pixel. Factors are scaled by 2^14 and products shifted back down.
 */
#include "gfx/codec/jpeg_math.h"

#include <algorithm>

#include "gfx/color.h"

namespace vorq::gfx {
namespace {

constexpr int kFractionBits = 14;

// kSecantN is 1 / (2 cos(N pi / 16)).
constexpr int64_t kSecant1 = 8352;
constexpr int64_t kSecant2 = 8867;
constexpr int64_t kSecant3 = 9852;
// 1 / sqrt(2): 0.7071 * 16384 is about 11585.
constexpr int64_t kSecant4 = 11585;
constexpr int64_t kSecant5 = 14745;
constexpr int64_t kSecant6 = 21407;
constexpr int64_t kSecant7 = 41990;

// Within three levels of the JFIF equations.
constexpr int64_t kCrToRed = 23400;
constexpr int64_t kCrToGreen = 11700;
constexpr int64_t kCbToGreen = 5638;
constexpr int64_t kCbToBlue = 28190;

// The shift rounds towards minus infinity: -1 times kSecant4 gives -1, not 0.
constexpr int64_t Times(int64_t value, int64_t factor) { return value * factor >> kFractionBits; }

uint32_t ToChannel(int64_t fixed) {
  const auto value = static_cast<int16_t>(fixed >> kFractionBits);
  return static_cast<uint32_t>(std::clamp<int>(value, 0, kOpaque));
}

}  // namespace

// Lee's factorisation: the even and the odd inputs each go through a 4-point transform.
void InverseDct8x8(int16_t* values, size_t stride) {
  // Reads the inputs in place, so even[] and odd[] must both be complete before the loop stores
  // its first output.
  const auto x = [&](size_t i) -> int64_t { return values[i * stride]; };

  const int64_t even_sum = Times(x(0), kSecant4) + Times(x(4), kSecant4);
  const int64_t even_difference = Times(x(0), kSecant4) - Times(x(4), kSecant4);
  const int64_t even_middle = Times(x(2) + x(6), kSecant4);
  const int64_t even_outer = Times(x(2) + even_middle, kSecant2);
  const int64_t even_inner = Times(x(2) - even_middle, kSecant6);

  const int64_t odd_middle = Times(x(3) + x(5), kSecant4);
  const int64_t odd_all = Times(x(1) + x(3) + x(5) + x(7), kSecant4);
  const int64_t odd_outer = Times(x(1) + x(3) + odd_all, kSecant2);
  const int64_t odd_inner = Times(x(1) + x(3) - odd_all, kSecant6);

  const int64_t even[] = {even_sum + even_outer, even_difference + even_inner,
                          even_difference - even_inner, even_sum - even_outer};
  const int64_t odd[] = {Times(x(1) + odd_middle + odd_outer, kSecant1),
                         Times(x(1) - odd_middle + odd_inner, kSecant3),
                         Times(x(1) - odd_middle - odd_inner, kSecant5),
                         Times(x(1) + odd_middle - odd_outer, kSecant7)};
  constexpr size_t kLast = 7;
  // Outputs i and 7 - i share their even part and differ in the sign of the odd one. With only
  // x(0) = 64, even_sum is 45 and all eight outputs are 22.
  for (size_t i = 0; i <= kLast / 2; ++i) {
    values[i * stride] = static_cast<int16_t>((even[i] + odd[i]) >> 1);
    values[(kLast - i) * stride] = static_cast<int16_t>((even[i] - odd[i]) >> 1);
  }
}

// Strong colours leave the range and are clamped: y = 128 with cr = 100 gives a red of 270, stored
// as 255. Blue adds an eighth of kCbToGreen to its factor, about 1.764 in all.
uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr) {
  const int64_t luma = int64_t{y} << kFractionBits;
  return Argb(0, ToChannel(luma + cr * kCrToRed),
              ToChannel(luma - cb * kCbToGreen - cr * kCrToGreen),
              ToChannel(luma + cb * kCbToBlue + (cb * kCbToGreen >> 3)));
}

}  // namespace vorq::gfx
