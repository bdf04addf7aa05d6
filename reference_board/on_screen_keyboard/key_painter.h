#pragma once

#include <string_view>
#include <vector>

#include "reference_board/on_screen_keyboard/key_layout.h"

namespace vorq::board {

// Draws the picture of a keyboard, key by key.
class KeyPainter {
 public:
  explicit KeyPainter(const KeyLayout& layout);

  void DrawKey(const Key& key, std::string_view label, bool lit);
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Finish() { return std::move(pixels_); }

 private:
  using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

  Pixel* At(int x, int y) { return pixels_.data() + ptrdiff_t{y} * width_ + x; }
  void DrawLabel(const Key& key, std::string_view label, Pixel ink);

  int width_;
  std::vector<Pixel> pixels_;
};

}  // namespace vorq::board
