/*
 * Softens pictures and coverage masks by box averaging. Both entry points describe their bytes as
 * a Plane, and BlurPlane then runs BlurLine in place over the rows and after that over the
 * columns. BoxBlur makes one such pass for each colour channel. BlurMask makes two over a padded
 * copy and then mixes the result with the untouched mask, as the blur style asks.
 */
#include "gfx/blur.h"

#include <algorithm>
#include <vector>

namespace vorq::gfx {
namespace {

// One 8-bit channel of a picture.
struct Plane {
  uint8_t* first;
  Size size;
  ptrdiff_t step;  // Bytes from one sample to the next in a row.
};

// Averages each of `line.size()` samples with its neighbours, by a running sum. `line` is scratch.
void BlurLine(uint8_t* first, ptrdiff_t step, int radius, std::span<uint8_t> line) {
  const int count = static_cast<int>(line.size());
  // The results overwrite the samples in place, while the running sum still has to subtract the
  // old values, so it reads them from this copy.
  for (int i = 0; i < count; ++i) line.data()[i] = first[i * step];
  const auto sample = [&](int i) -> int { return line.data()[std::clamp(i, 0, count - 1)]; };
  int sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += sample(i);
  for (int i = 0; i < count; ++i) {
    first[i * step] = static_cast<uint8_t>(sum / (2 * radius + 1));
    // With radius 1 and samples 10, 20, 60 the sum starts at 10 + 10 + 20 = 40 and gives 13;
    // adding 60 and dropping the repeated 10 makes 90, which gives 30.
    sum += sample(i + radius + 1) - sample(i - radius);
  }
}

void BlurPlane(const Plane& plane, int radius) {
  if (radius < 1) return;
  // Rows must lie back to back, since the row step comes from the width alone.
  const ptrdiff_t row_step = plane.step * plane.size.width;
  std::vector<uint8_t> line(static_cast<size_t>(plane.size.width));
  for (int y = 0; y < plane.size.height; ++y) {
    BlurLine(plane.first + y * row_step, plane.step, radius, line);
  }
  line.resize(static_cast<size_t>(plane.size.height));
  for (int x = 0; x < plane.size.width; ++x) {
    BlurLine(plane.first + x * plane.step, row_step, radius, line);
  }
}

uint8_t ApplyStyle(BlurStyle style, uint8_t sharp, uint8_t blurred) {
  const uint8_t outside = ScaleChannel(blurred, kOpaque - sharp);
  switch (style) {
    case BlurStyle::Solid: return static_cast<uint8_t>(sharp + outside);
    case BlurStyle::Outer: return outside;
    case BlurStyle::Inner: return ScaleChannel(blurred, sharp);
    case BlurStyle::Normal: break;
  }
  return blurred;
}

}  // namespace

void BoxBlur(Bitmap& bitmap, int radius) {
  constexpr int kColorChannels = 3;
  auto* bytes = reinterpret_cast<uint8_t*>(bitmap.Row(0));
  for (int channel = 0; channel < kColorChannels; ++channel) {
    BlurPlane({bytes + channel, bitmap.GetSize(), sizeof(Pixel)}, radius);
  }
  for (Pixel& pixel : bitmap.Pixels()) pixel = WithAlpha(pixel, kOpaque);
}

Mask BlurMask(const Mask& mask, const MaskBlur& blur) {
  const Rect& shape = mask.Bounds();
  if (shape.IsEmpty() || blur.radius < 1) return mask;
  const Rect bounds = shape.Inflated(blur.radius);
  Mask result(bounds);
  for (int y = shape.top; y < shape.bottom; ++y) {
    std::copy_n(mask.At(shape.left, y), shape.Width(), result.At(shape.left, y));
  }

  // Two box filters make a tent, which looks as soft as a bell curve.
  const Plane plane{result.At(bounds.left, bounds.top), {bounds.Width(), bounds.Height()}, 1};
  // The two radii add up to the whole, so the softness reaches just to the margin: 5 splits into 2
  // and 3, and 1 into 0, which does nothing, and 1.
  BlurPlane(plane, blur.radius / 2);
  BlurPlane(plane, blur.radius - blur.radius / 2);

  for (int y = bounds.top; y < bounds.bottom; ++y) {
    for (int x = bounds.left; x < bounds.right; ++x) {
      uint8_t& coverage = *result.At(x, y);
      coverage = ApplyStyle(blur.style, mask.Sample(x, y), coverage);
    }
  }
  return result;
}

}  // namespace vorq::gfx
