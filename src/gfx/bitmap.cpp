#include "gfx/bitmap.h"

#include <algorithm>
#include <new>

#include "gfx/blend.h"

namespace vorq::gfx {

std::optional<Bitmap> Bitmap::Create(int width, int height) {
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return std::nullopt;
  Bitmap bitmap({width, height}, nullptr);
  bitmap.pixels_.reset(new (std::nothrow) Pixel[bitmap.PixelCount()]);
  if (!bitmap.pixels_) return std::nullopt;
  bitmap.Erase();
  return bitmap;
}

std::optional<Bitmap> Bitmap::Clone() const {
  std::optional<Bitmap> copy = Create(Width(), Height());
  if (!copy) return std::nullopt;
  CopyRow(copy->Pixels(), pixels_.get());
  copy->opaque_ = opaque_;
  return copy;
}

bool Bitmap::HasOnlyOpaquePixels() const {
  const std::span<const Pixel> pixels = Pixels();
  return std::all_of(pixels.begin(), pixels.end(),
                     [](Pixel pixel) { return AlphaOf(pixel) == kOpaque; });
}

void Bitmap::PremultiplyPixels() {
  for (Pixel& pixel : Pixels()) {
    if (AlphaOf(pixel) != kOpaque) pixel = Premultiply(pixel);
  }
}

void Bitmap::Erase(Color color) { FillRow(Pixels(), Premultiply(color)); }

}  // namespace vorq::gfx
