// How the canvas draws bitmaps: row by row where they stay on the pixel grid, resampled otherwise.
#include <algorithm>

#include "gfx/blend.h"
#include "gfx/canvas.h"
#include "gfx/mask.h"

namespace vorq::gfx {
namespace {

// Positions in a source bitmap, with 16 fractional bits.
using Fixed = int64_t;
constexpr int kFractionBits = 16;
constexpr Fixed kOne = Fixed{1} << kFractionBits;

// The whole part is multiplied in 64 bits and only the fraction passes through float. 3.75 gives 3
// * 65536 + 49152 = 245760.
Fixed ToFixed(float value) {
  const int whole = Floor(value);
  return whole * kOne + Round((value - static_cast<float>(whole)) * static_cast<float>(kOne));
}

// The pixel `weight` / 256 of the way from a to b, all four channels in one multiplication each.
Pixel Interpolate(Pixel a, Pixel b, uint32_t weight) {
  if (weight == 0 || a == b) return a;
  constexpr uint64_t kLanes = 0x00FF00FF'00FF00FF;
  const auto spread = [](uint64_t pixel) { return (pixel | pixel << 24) & kLanes; };
  // Weights from 0 to 255 never reach `b` in full. A channel going from 0 to 200 at weight 64
  // gives 200 * 64 / 256 = 50, and the mask clears the fractions that the shift moves into the
  // lane below.
  const uint64_t mixed = (spread(a) * (256 - weight) + spread(b) * weight) >> 8 & kLanes;
  return static_cast<Pixel>(mixed | mixed >> 24);
}

// Reads an area of a bitmap at any position. Past the area lie either its edge pixels, which keeps
// a stretched picture solid up to its border, or nothing, which gives a turned one a smooth edge.
class Sampler {
 public:
  // The bitmap is kept by reference and must outlive the sampler, while the area is copied.
  Sampler(const Bitmap& bitmap, const Rect& area, bool extend_edges)
      : bitmap_(bitmap), area_(area), extend_edges_(extend_edges) {}

  Pixel Nearest(Fixed x, Fixed y) const { return At(x >> kFractionBits, y >> kFractionBits); }

  Pixel Filtered(Fixed x, Fixed y) const {
    x -= kOne / 2;
    y -= kOne / 2;
    const Pixel upper = AlongRow(x, y >> kFractionBits);
    // With no weight on the next row it is not read at all, so a picture that lands exactly on
    // pixel centres costs one read per pixel.
    if (Weight(y) == 0) return upper;
    return Interpolate(upper, AlongRow(x, (y >> kFractionBits) + 1), Weight(y));
  }

 private:
  static uint8_t Weight(Fixed position) { return static_cast<uint8_t>(position >> 8); }

  Pixel AlongRow(Fixed x, int64_t row) const {
    // Rounds down, so the weight always counts from the left column towards the right one, also at
    // negative positions.
    const int64_t column = x >> kFractionBits;
    if (Weight(x) == 0) return At(column, row);
    return Interpolate(At(column, row), At(column + 1, row), Weight(x));
  }

  Pixel At(int64_t x, int64_t y) const {
    const int64_t column = std::clamp<int64_t>(x, area_.left, area_.right - 1);
    const int64_t row = std::clamp<int64_t>(y, area_.top, area_.bottom - 1);
    // Filtered mixes edge pixels with this transparent one, and that is what fades the border of a
    // turned picture.
    if (!extend_edges_ && (column != x || row != y)) return kTransparent;
    return bitmap_.At(static_cast<int>(column), static_cast<int>(row));
  }

  const Bitmap& bitmap_;
  Rect area_;
  bool extend_edges_;
};

Pixel ApplyColorMatrix(const ColorMatrix& matrix, Pixel pixel) {
  constexpr size_t kColumns = 5;
  const Color color = Unpremultiply(pixel);
  const std::array<uint8_t, kColumns> input = {RedOf(color), GreenOf(color), BlueOf(color),
                                               AlphaOf(color), 1};
  const auto channel = [&](size_t row) {
    float sum = 0;
    for (size_t i = 0; i < kColumns; ++i) {
      sum += matrix[row * kColumns + i] * static_cast<float>(input[i]);
    }
    // Sums can leave the range of a channel: a factor of 2 on 200 gives 400, which is held at 255.
    return static_cast<uint32_t>(std::clamp<int>(Round(sum), 0, kOpaque));
  };
  return Premultiply(Argb(channel(3), channel(0), channel(1), channel(2)));
}

}  // namespace

void Canvas::DrawBitmap(const Bitmap& bitmap, Point top_left, const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds().Translated(top_left.x, top_left.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const RectF& destination,
                            const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), destination, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const RectF& destination,
                            const BitmapPaint& paint) {
  const Rect present = source.Intersection(bitmap.Bounds());
  // A `present` that is not empty also means that `source` is not, so the divisions below have a
  // width and height above zero.
  if (present.IsEmpty() || destination.IsEmpty() || paint.alpha == 0) return;
  const RectF from = source;
  const Transform to_target =
      state_.transform * Transform::Translation(destination.left, destination.top) *
      Transform::Scaling(destination.Width() / from.Width(), destination.Height() / from.Height()) *
      Transform::Translation(-from.left, -from.top);
  // A pure shift puts one source pixel on each target pixel, so rows can be taken as they are once
  // the offset is rounded.
  if (to_target.IsTranslation()) {
    CopyBitmap(bitmap, present, {Round(to_target.dx), Round(to_target.dy)}, paint);
  } else {
    ResampleBitmap(bitmap, present, to_target, paint);
  }
}

void Canvas::CopyBitmap(const Bitmap& bitmap, const Rect& source, Point offset,
                        const BitmapPaint& paint) {
  // The area is in target pixels and inside the clip, so the rows need no further checks. A
  // picture moved by 5 and clipped at column 8 is read from column 3.
  const Rect area = source.Translated(offset.x, offset.y).Intersection(state_.clip);
  const auto width = static_cast<size_t>(area.Width());
  std::vector<Pixel> scratch;
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* from = bitmap.Row(y - offset.y) + (area.left - offset.x);
    const std::span<Pixel> to(target_->Row(y) + area.left, width);
    if (paint.color_matrix || state_.clip_mask) {
      scratch.assign(from, from + width);
      BlendBitmapRow({area.left, y}, scratch, paint);
    } else if (bitmap.IsOpaque() && paint.alpha == kOpaque) {
      CopyRow(to, from);
    } else {
      BlendRow(to, from, paint.alpha);
    }
  }
}

void Canvas::ResampleBitmap(const Bitmap& bitmap, const Rect& source, const Transform& to_target,
                            const BitmapPaint& paint) {
  const std::optional<Transform> to_source = to_target.Inverse();
  // A transform that flattens the picture cannot be undone, and nothing is drawn.
  if (!to_source) return;
  const bool upright = to_target.IsAxisAligned();
  const RectF extent = to_target.MapRect(source);
  const Rect area = (upright ? Round(extent) : RoundOut(extent)).Intersection(state_.clip);
  const Sampler sampler(bitmap, source, upright);
  // Moving one column to the right in the target changes both source coordinates when the picture
  // is turned. The steps are the same for each row, so they are worked out once.
  const Fixed step_x = ToFixed(to_source->xx);
  const Fixed step_y = ToFixed(to_source->yx);

  std::vector<Pixel> row(static_cast<size_t>(area.Width()));
  for (int y = area.top; y < area.bottom; ++y) {
    // Stepping from column 0 makes a pixel independent of the clip that it is drawn through.
    const PointF origin = to_source->Map({0.5F, static_cast<float>(y) + 0.5F});
    Fixed source_x = ToFixed(origin.x) + area.left * step_x;
    Fixed source_y = ToFixed(origin.y) + area.left * step_y;
    // Each pass refills the whole row, so the changes that BlendBitmapRow made to the last one do
    // not matter.
    for (Pixel& pixel : row) {
      pixel =
          paint.filter ? sampler.Filtered(source_x, source_y) : sampler.Nearest(source_x, source_y);
      source_x += step_x;
      source_y += step_y;
    }
    BlendBitmapRow({area.left, y}, row, paint);
  }
}

void Canvas::BlendBitmapRow(Point start, std::span<Pixel> row, const BitmapPaint& paint) {
  if (paint.color_matrix) {
    for (Pixel& pixel : row) pixel = ApplyColorMatrix(*paint.color_matrix, pixel);
  }
  // `row` must start at `start`, since the mask and the target are both read from that point on.
  if (state_.clip_mask) ScaleRow(row, state_.clip_mask->At(start.x, start.y));
  BlendRow({target_->Row(start.y) + start.x, row.size()}, row.data(), paint.alpha);
}

}  // namespace vorq::gfx
