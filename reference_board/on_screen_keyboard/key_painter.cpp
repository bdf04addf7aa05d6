#include "reference_board/on_screen_keyboard/key_painter.h"

#include <algorithm>

#include "fonts/key_caps.h"

namespace vorq::board {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr uint8_t kOpaque = 0xFF;
constexpr Pixel kBackground = {0x1C, 0x17, 0x14, kOpaque};
constexpr Pixel kCharacterKey = {0x42, 0x39, 0x33, kOpaque};
constexpr Pixel kNamedKey = {0x30, 0x28, 0x23, kOpaque};
constexpr Pixel kLitKey = {0xFE, 0xEC, 0x1C, kOpaque};
constexpr Pixel kInk = {0xFF, 0xFF, 0xFF, kOpaque};
constexpr int kGap = 2;

Pixel Mix(Pixel below, Pixel ink, uint8_t coverage) {
  const auto mix = [coverage](uint8_t from, uint8_t to) {
    return static_cast<uint8_t>(from + (to - from) * coverage / kOpaque);
  };
  return {mix(below.Blue, ink.Blue), mix(below.Green, ink.Green), mix(below.Red, ink.Red), kOpaque};
}

const KeyCap& CapOf(char character) { return kKeyCaps[character - ' ']; }

}  // namespace

KeyPainter::KeyPainter(const KeyLayout& layout)
    : width_(layout.width),
      pixels_(static_cast<size_t>(layout.width) * layout.height, kBackground) {}

void KeyPainter::DrawKey(const Key& key, std::string_view label, bool lit) {
  const Pixel resting = key.name.empty() ? kCharacterKey : kNamedKey;
  const int last_row = KeyLayout::kKeyHeight - kGap - 1;
  for (int y = kGap; y <= last_row; ++y) {
    const int inset = y == kGap || y == last_row ? kGap + 1 : kGap;  // Rounds the corners.
    std::fill_n(At(key.left + inset, key.top + y), key.width - 2 * inset, lit ? kLitKey : resting);
  }
  DrawLabel(key, label, lit ? kBackground : kInk);
}

void KeyPainter::DrawLabel(const Key& key, std::string_view label, Pixel ink) {
  int label_width = 0;
  for (const char character : label) label_width += CapOf(character).advance;
  int left = key.left + (key.width - label_width) / 2;
  const int top = key.top + (KeyLayout::kKeyHeight - KeyCap::kHeight) / 2;
  for (const char character : label) {
    const KeyCap& cap = CapOf(character);
    for (int y = 0; y < KeyCap::kHeight; ++y) {
      Pixel* row = At(left, top + y);
      for (int x = 0; x < KeyCap::kWidth; ++x) row[x] = Mix(row[x], ink, cap.coverage[y][x]);
    }
    left += cap.advance;
  }
}

}  // namespace vorq::board
