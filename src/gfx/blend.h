// The inner loops of all drawing. Each takes a run of target pixels and as many source values.
#pragma once

#include <span>

#include "gfx/color.h"

namespace vorq::gfx {

// Every channel times factor / 255, two channels to a multiplication.
constexpr Pixel ScalePixel(Pixel pixel, uint32_t factor) {
  constexpr uint32_t kAlternateBytes = 0x00FF00FF;
  constexpr uint32_t kHalves = 0x00800080;
  const auto scale_pair = [factor](uint32_t pair) {
    const uint32_t product = (pair & kAlternateBytes) * factor + kHalves;
    return ((product + (product >> 8 & kAlternateBytes)) >> 8) & kAlternateBytes;
  };
  return scale_pair(pixel >> 8) << 8 | scale_pair(pixel);
}

constexpr Pixel SourceOver(Pixel source, Pixel target) {
  return source + ScalePixel(target, kOpaque - AlphaOf(source));
}

void FillRow(std::span<Pixel> target, Pixel pixel);
void CopyRow(std::span<Pixel> target, const Pixel* source);

void BlendRow(std::span<Pixel> target, const Pixel* source, uint8_t alpha = kOpaque);
void BlendSolid(std::span<Pixel> target, Pixel pixel);
void BlendSolid(std::span<Pixel> target, Pixel pixel, const uint8_t* coverage);

void ScaleRow(std::span<Pixel> row, const uint8_t* coverage);

}  // namespace vorq::gfx
