#pragma once

#include <cstdint>

namespace vorq::gfx {

// 0xAARRGGBB, the channels independent of alpha: how colours are written down.
using Color = uint32_t;

// 0xAARRGGBB, the channels multiplied by alpha: how bitmaps store them. An opaque pixel is also a
// graphics-output pixel (blue, green, red and a reserved byte).
using Pixel = uint32_t;

inline constexpr uint8_t kOpaque = 0xFF;
inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;

constexpr uint8_t AlphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
constexpr uint8_t RedOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
constexpr uint8_t GreenOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
constexpr uint8_t BlueOf(uint32_t argb) { return static_cast<uint8_t>(argb); }

// Each channel is at most 255.
constexpr uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return Argb(alpha, RedOf(color), GreenOf(color), BlueOf(color));
}

// value * factor / 255, rounded to nearest.
constexpr uint8_t ScaleChannel(uint32_t value, uint32_t factor) {
  const uint32_t product = value * factor + 128;
  return static_cast<uint8_t>((product + (product >> 8)) >> 8);
}

constexpr Pixel Premultiply(Color color) {
  const uint8_t alpha = AlphaOf(color);
  return Argb(alpha, ScaleChannel(RedOf(color), alpha), ScaleChannel(GreenOf(color), alpha),
              ScaleChannel(BlueOf(color), alpha));
}

constexpr Color Unpremultiply(Pixel pixel) {
  const uint32_t alpha = AlphaOf(pixel);
  if (alpha == 0) return kTransparent;
  const auto restore = [alpha](uint32_t channel) -> uint32_t {
    return channel >= alpha ? kOpaque : (channel * kOpaque + alpha / 2) / alpha;
  };
  return Argb(alpha, restore(RedOf(pixel)), restore(GreenOf(pixel)), restore(BlueOf(pixel)));
}

}  // namespace vorq::gfx
