#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace vorq::gfx {

// A picture that owns its pixels: top row first, rows without padding.
class Bitmap {
 public:
  // Keeps every pixel position within the 16.16 fixed point used for scaling.
  static constexpr int kMaxSide = 0x7FFF;

  // A transparent bitmap. Nothing when a side is not in 1..kMaxSide or memory is short.
  static std::optional<Bitmap> Create(int width, int height);
  std::optional<Bitmap> Clone() const;

  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Size GetSize() const { return size_; }
  Rect Bounds() const { return {0, 0, size_.width, size_.height}; }

  std::span<Pixel> Pixels() { return {pixels_.get(), PixelCount()}; }
  std::span<const Pixel> Pixels() const { return {pixels_.get(), PixelCount()}; }
  Pixel* Row(int y) { return pixels_.get() + ptrdiff_t{y} * size_.width; }
  const Pixel* Row(int y) const { return pixels_.get() + ptrdiff_t{y} * size_.width; }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  // A promise that every pixel is opaque, which lets drawing copy rows in place of blending them.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }
  // Looks at the pixels and says whether the promise would hold.
  bool HasOnlyOpaquePixels() const;

  // For pixels that were filled in as colours.
  void PremultiplyPixels();

  // Replaces every pixel. The opaque promise is left as it is.
  void Erase(Color color = kTransparent);

 private:
  Bitmap(Size size, std::unique_ptr<Pixel[]> pixels) : size_(size), pixels_(std::move(pixels)) {}

  size_t PixelCount() const {
    return static_cast<size_t>(size_.width) * static_cast<size_t>(size_.height);
  }

  Size size_;
  std::unique_ptr<Pixel[]> pixels_;
  bool opaque_ = false;
};

}  // namespace vorq::gfx
