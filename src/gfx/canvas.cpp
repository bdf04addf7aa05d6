// The canvas: its state, shapes and text; bitmaps row by row where they stay on the pixel grid, and
// resampled otherwise.
#include "gfx/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/blend.h"
#include "gfx/blur.h"
#include "gfx/mask.h"
#include "gfx/path.h"
#include "gfx/typeface.h"

namespace vorq::gfx {
namespace {

constexpr float kPixelCentre = 0.5F;

bool IsBlurred(const Paint& paint) { return paint.blur.radius > 0; }

Pixel GradientAt(const RadialGradient& gradient, PointF point) {
  const float dx = point.x - gradient.centre.x;
  const float dy = point.y - gradient.centre.y;
  // The share stops at 1, so everything beyond the radius has the outer colour. The radius must be
  // positive; Painter asks for a gradient only then.
  const float share = std::min(std::sqrt(dx * dx + dy * dy) / gradient.radius, 1.0F);
  const auto outer = static_cast<uint8_t>(Round(share * kOpaque));
  // The two weights add up to kOpaque, which keeps the sum of the packed pixels from carrying
  // between channels. At a fifth of the radius they are 204 and 51.
  return ScalePixel(Premultiply(gradient.inner), kOpaque - outer) +
         ScalePixel(Premultiply(gradient.outer), outer);
}

// Positions in a source bitmap, with 16 fractional bits.
using Fixed = int64_t;
constexpr int kFractionBits = 16;
constexpr Fixed kOne = Fixed{1} << kFractionBits;

// Splitting off the whole part leaves the float only a fraction to scale, so large positions keep
// their precision. Floor keeps that fraction positive: -0.25 becomes -1 and 0.75, thus -65536 +
// 49152 = -16384.
Fixed ToFixed(float value) {
  const int whole = Floor(value);
  return whole * kOne + Round((value - static_cast<float>(whole)) * static_cast<float>(kOne));
}

// The pixel `weight` / 256 of the way from a to b, all four channels in one multiplication each.
Pixel Interpolate(Pixel a, Pixel b, uint32_t weight) {
  if (weight == 0 || a == b) return a;
  constexpr uint64_t kLanes = 0x00FF00FF'00FF00FF;
  // Each channel gets a lane of 16 bits: bytes 0 and 2 stay in the lower half, bytes 1 and 3 move
  // to the upper. The weights add up to 256, so a lane holds at most 255 * 256 = 65280 and cannot
  // spill into the next.
  const auto spread = [](uint64_t pixel) { return (pixel | pixel << 24) & kLanes; };
  const uint64_t mixed = (spread(a) * (256 - weight) + spread(b) * weight) >> 8 & kLanes;
  return static_cast<Pixel>(mixed | mixed >> 24);
}

// Reads an area of a bitmap at any position. Past the area lie either its edge pixels, which keeps
// a stretched picture solid up to its border, or nothing, which gives a turned one a smooth edge.
class Sampler {
 public:
  Sampler(const Bitmap& bitmap, const Rect& area, bool extend_edges)
      : bitmap_(bitmap), area_(area), extend_edges_(extend_edges) {}

  // The shift rounds down for negative positions too, so -0.25 falls in column -1 and At can tell
  // that it lies outside.
  Pixel Nearest(Fixed x, Fixed y) const { return At(x >> kFractionBits, y >> kFractionBits); }

  Pixel Filtered(Fixed x, Fixed y) const {
    // Pixel centres lie at halves, so the position moves by half a pixel before it is split. 2.5
    // becomes 2.0 and reads column 2 alone; 3.0 becomes 2.5 and mixes columns 2 and 3 equally.
    x -= kOne / 2;
    y -= kOne / 2;
    const Pixel upper = AlongRow(x, y >> kFractionBits);
    if (Weight(y) == 0) return upper;
    return Interpolate(upper, AlongRow(x, (y >> kFractionBits) + 1), Weight(y));
  }

 private:
  // The upper 8 of the 16 fractional bits, from 0 to 255: 2.5 is 163840, shifted 640, and its low
  // byte is 128.
  static uint8_t Weight(Fixed position) { return static_cast<uint8_t>(position >> 8); }

  Pixel AlongRow(Fixed x, int64_t row) const {
    const int64_t column = x >> kFractionBits;
    if (Weight(x) == 0) return At(column, row);
    return Interpolate(At(column, row), At(column + 1, row), Weight(x));
  }

  Pixel At(int64_t x, int64_t y) const {
    // Clamping needs an area that is not empty. A coordinate that the clamp changed was outside,
    // which is how the test below knows it.
    const int64_t column = std::clamp<int64_t>(x, area_.left, area_.right - 1);
    const int64_t row = std::clamp<int64_t>(y, area_.top, area_.bottom - 1);
    if (!extend_edges_ && (column != x || row != y)) return kTransparent;
    return bitmap_.At(static_cast<int>(column), static_cast<int>(row));
  }

  const Bitmap& bitmap_;
  Rect area_;
  bool extend_edges_;
};

Pixel ApplyColorMatrix(const ColorMatrix& matrix, Pixel pixel) {
  constexpr size_t kColumns = 5;
  // The matrix works on plain colour values, so the alpha is divided out first and multiplied in
  // again at the end.
  const Color color = Unpremultiply(pixel);
  const std::array<uint8_t, kColumns> input = {RedOf(color), GreenOf(color), BlueOf(color),
                                               AlphaOf(color), 1};
  const auto channel = [&](size_t row) {
    float sum = 0;
    for (size_t i = 0; i < kColumns; ++i) {
      sum += matrix[row * kColumns + i] * static_cast<float>(input[i]);
    }
    return static_cast<uint32_t>(std::clamp<int>(Round(sum), 0, kOpaque));
  };
  // The matrix rows stand in the order red, green, blue, alpha, while Argb takes alpha first. The
  // constant 1 as fifth input turns the last column into an offset on the 0 to 255 scale.
  return Premultiply(Argb(channel(3), channel(0), channel(1), channel(2)));
}

}  // namespace

// Puts a paint onto runs of pixels that lie inside the clip rectangle.
class Canvas::Painter {
 public:
  Painter(const Canvas& canvas, const Paint& paint)
      : target_(*canvas.target_),
        clip_mask_(canvas.state_.clip_mask.get()),
        gradient_(paint.gradient),
        solid_(Premultiply(paint.color)) {
    // A gradient is defined in the coordinates before the transform, so target pixels have to be
    // mapped back. Without an inverse this stays empty and the paint falls back to its solid
    // colour.
    if (gradient_.radius > 0) to_gradient_ = canvas.state_.transform.Inverse();
  }

  void PaintRun(Point start, int length, uint8_t coverage) {
    if (IsPlain()) {
      BlendSolid(TargetRun(start, length), ScalePixel(solid_, coverage));
    } else {
      BlendRow(TargetRun(start, length), Shade(start, length).data(), coverage);
    }
  }

  void PaintMaskRow(Point start, int length, const uint8_t* coverage) {
    if (IsPlain()) {
      BlendSolid(TargetRun(start, length), solid_, coverage);
    } else {
      // Shade fills `shaded_` and the coverage scales it in place, so the blend below must come
      // after this line.
      ScaleRow(Shade(start, length), coverage);
      BlendRow(TargetRun(start, length), shaded_.data());
    }
  }

 private:
  bool IsPlain() const { return !to_gradient_ && clip_mask_ == nullptr; }

  // Nothing is checked here: the run must lie inside the target. The canvas ensures it by cutting
  // each area to the clip, which starts as the target's bounds.
  std::span<Pixel> TargetRun(Point start, int length) {
    return {target_.Row(start.y) + start.x, static_cast<size_t>(length)};
  }

  // The paint's pixels along a run, as far as the clip mask lets them through.
  std::span<Pixel> Shade(Point start, int length) {
    // The buffer is reused from row to row, so the returned span is good only until the next call.
    shaded_.assign(static_cast<size_t>(length), solid_);
    if (to_gradient_) {
      PointF point = ToPointF(start.x, start.y);
      for (Pixel& pixel : shaded_) {
        pixel = GradientAt(gradient_,
                           to_gradient_->Map({point.x + kPixelCentre, point.y + kPixelCentre}));
        ++point.x;
      }
    }
    if (clip_mask_ != nullptr) ScaleRow(shaded_, clip_mask_->At(start.x, start.y));
    return shaded_;
  }

  Bitmap& target_;
  // Borrowed from the canvas state, so a painter must not outlive a change of the clip.
  const Mask* clip_mask_;
  RadialGradient gradient_;
  std::optional<Transform> to_gradient_;
  Pixel solid_;
  std::vector<Pixel> shaded_;
};

Canvas::Canvas(Bitmap& target) : target_(&target) { state_.clip = target.Bounds(); }

// The copy shares the clip mask by pointer. That works because a mask is never changed once it is
// in the state; a new clip puts another in its place.
void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
  // A Restore without a matching Save does nothing.
  if (saved_.empty()) return;
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

void Canvas::Translate(float dx, float dy) {
  // New steps multiply on the right and so act before the earlier ones: after Scale(2),
  // Translate(3, 0) moves the drawing by 6 pixels.
  state_.transform = state_.transform * Transform::Translation(dx, dy);
}

void Canvas::Scale(float factor) {
  state_.transform = state_.transform * Transform::Scaling(factor, factor);
}

void Canvas::Rotate(float degrees, PointF pivot) {
  state_.transform = state_.transform * Transform::Rotation(degrees, pivot);
}

void Canvas::ClipRect(const RectF& rect) {
  if (rect.IsEmpty()) {
    state_.clip = {};
  } else if (state_.transform.IsAxisAligned()) {
    // The clip mask, if there is one, stays as it was. It is read by target coordinates, so it may
    // reach beyond the smaller clip.
    state_.clip = state_.clip.Intersection(Round(state_.transform.MapRect(rect)));
  } else {
    ClipPolygon(std::array<PointF, 4>{{{rect.left, rect.top},
                                       {rect.right, rect.top},
                                       {rect.right, rect.bottom},
                                       {rect.left, rect.bottom}}});
  }
}

void Canvas::ClipPolygon(std::span<const PointF> corners) {
  Path path;
  path.AddPolygon(corners, state_.transform);
  Mask mask = path.ToMask(state_.clip);
  const Rect bounds = mask.Bounds();
  // Two soft clips multiply: where both let half through, a quarter remains. The old mask is read
  // without a check, so it has to cover the new bounds.
  if (const Mask* outer = state_.clip_mask.get()) {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
      for (int x = bounds.left; x < bounds.right; ++x) {
        *mask.At(x, y) = ScaleChannel(*mask.At(x, y), *outer->At(x, y));
      }
    }
  }
  // The clip shrinks to the mask's bounds, as painters read the mask at clip positions unchecked.
  // `bounds` is a copy, since the mask itself is moved away next.
  state_.clip = bounds;
  state_.clip_mask = std::make_shared<const Mask>(std::move(mask));
}

void Canvas::Fill(const Paint& paint) { FillPixels(state_.clip, paint); }

void Canvas::DrawRect(const RectF& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }

void Canvas::DrawRoundRect(const RectF& rect, float radius, const Paint& paint) {
  if (rect.IsEmpty()) return;
  const Transform& transform = state_.transform;
  // Whole-pixel edges are possible only without anti-aliasing, with square corners and with sides
  // that stay parallel to the axes.
  const bool snap = !paint.anti_alias && radius <= 0 && transform.IsAxisAligned();
  const bool stroke = paint.style == PaintStyle::Stroke;
  if (snap && !stroke && !IsBlurred(paint)) {
    FillPixels(Round(transform.MapRect(rect)), paint);
    return;
  }

  Path path;
  const auto add_outline = [&](float grow, Path::Winding winding) {
    const RectF outline = rect.Inflated(grow);
    // A stroke wider than the shape leaves no hole: a rectangle 4 wide with a half-width of 3 has
    // an inner outline of 4 - 6 = -2, which is skipped, and the outer one is filled whole.
    if (outline.IsEmpty()) return;
    if (snap) {
      // The outline is already in target pixels here, so it goes in with the default transform.
      path.AddRoundRect(Round(transform.MapRect(outline)), 0, {}, winding);
    } else {
      // Growing the radius along with the outline keeps the ring equally wide round the corners:
      // radius 10 and half-width 2 give 12 outside and 8 inside.
      path.AddRoundRect(outline, radius > 0 ? radius + grow : 0, transform, winding);
    }
  };
  // The outline grows before the transform, so the width in pixels is divided by the scale again.
  // A hairline at scale 4 gets 1 / 4 / 2 = 0.125 on each side, one pixel in all on the target.
  const float half_width = stroke ? StrokeWidthInPixels(paint) / transform.ScaleFactor() / 2 : 0;
  add_outline(half_width, Path::Winding::Clockwise);
  // Running the other way round, the inner outline cancels the winding of the outer one and leaves
  // a ring.
  if (stroke) add_outline(-half_width, Path::Winding::CounterClockwise);
  FillPath(path, paint);
}

void Canvas::DrawLine(PointF from, PointF to, const Paint& paint) {
  const PointF a = state_.transform.Map(from);
  const PointF b = state_.transform.Map(to);
  const bool snap = !paint.anti_alias || paint.stroke_width <= 0;
  if (!snap || IsBlurred(paint) || (a.x != b.x && a.y != b.y)) {
    // The unmapped points are passed on, because DrawPolyline applies the transform itself.
    DrawPolyline(std::array{from, to}, paint);
    return;
  }
  const float half = StrokeWidthInPixels(paint) / 2;
  // Half the width goes to either side of the line but nothing is added at its ends, so two equal
  // points give an area without height and draw nothing.
  const RectF area = a.x == b.x
                         ? RectF{a.x - half, std::min(a.y, b.y), a.x + half, std::max(a.y, b.y)}
                         : RectF{std::min(a.x, b.x), a.y - half, std::max(a.x, b.x), a.y + half};
  FillPixels(Round(area), paint);
}

void Canvas::DrawPolyline(std::span<const PointF> points, const Paint& paint) {
  // A hairline runs through pixel centres; along pixel edges it would be two pixels of half ink.
  const float shift = paint.stroke_width <= 0 ? kPixelCentre : 0;
  // The shift stands on the left and so acts after the transform, which makes it half a target
  // pixel at any scale.
  const Transform transform = Transform::Translation(shift, shift) * state_.transform;
  std::vector<PointF> mapped(points.begin(), points.end());
  for (PointF& point : mapped) point = transform.Map(point);
  Path path;
  path.AddStroke(mapped, StrokeWidthInPixels(paint));
  FillPath(path, paint);
}

void Canvas::DrawGlyph(char32_t code_point, PointF pen, const Font& font, const Paint& paint) {
  if (!font.typeface) return;
  const Mask& sharp = font.typeface->GetGlyph(code_point, font.size).mask;
  const Mask blurred = IsBlurred(paint) ? BlurMask(sharp, paint.blur) : Mask();
  // Both choices are named objects, so the reference binds to one of them and the glyph's own mask
  // is not copied.
  const Mask& mask = IsBlurred(paint) ? blurred : sharp;
  if (state_.transform.IsTranslation()) {
    const PointF origin = state_.transform.Map(pen);
    // Rounding the pen to whole pixels keeps the mask on the grid, so its coverage is used without
    // resampling.
    FillMask(mask, {Round(origin.x), Round(origin.y)}, paint);
  } else {
    DrawTransformedMask(mask, pen, paint.color);
  }
}

void Canvas::DrawText(std::u16string_view text, PointF pen, const Font& font, const Paint& paint) {
  if (!font.typeface) return;
  while (!text.empty()) {
    const char32_t code_point = TakeCodePoint(text);
    DrawGlyph(code_point, pen, font, paint);
    // The pen itself is never rounded, only each glyph's position, so rounding errors do not add
    // up along the text. TakeCodePoint has to shorten `text`, or the loop would not end.
    pen.x += static_cast<float>(font.typeface->GetGlyph(code_point, font.size).advance);
  }
}

void Canvas::FillPixels(const Rect& area, const Paint& paint) {
  const Rect visible = area.Intersection(state_.clip);
  Painter painter(*this, paint);
  for (int y = visible.top; y < visible.bottom; ++y) {
    painter.PaintRun({visible.left, y}, visible.Width(), kOpaque);
  }
}

void Canvas::FillMask(const Mask& mask, Point offset, const Paint& paint) {
  const Rect visible = mask.Bounds().Translated(offset.x, offset.y).Intersection(state_.clip);
  Painter painter(*this, paint);
  for (int y = visible.top; y < visible.bottom; ++y) {
    // The offset is taken off again to find the mask's own row for this target row.
    painter.PaintMaskRow({visible.left, y}, visible.Width(),
                         mask.At(visible.left - offset.x, y - offset.y));
  }
}

void Canvas::FillPath(const Path& path, const Paint& paint) {
  if (IsBlurred(paint)) {
    // Ink just outside the clip can bleed into it, so the mask is made over a clip larger by the
    // radius. It is already in target pixels and needs no offset.
    FillMask(BlurMask(path.ToMask(state_.clip.Inflated(paint.blur.radius)), paint.blur), {}, paint);
    return;
  }
  Painter painter(*this, paint);
  for (const CoverageRun& run : path.Rasterize(state_.clip)) {
    painter.PaintRun(run.start, run.length, run.coverage);
  }
}

void Canvas::DrawTransformedMask(const Mask& mask, PointF origin, Color color) {
  const Rect& bounds = mask.Bounds();
  std::optional<Bitmap> picture = Bitmap::Create(bounds.Width(), bounds.Height());
  if (!picture) return;
  // The whole mask is blended as a single run, which needs its rows back to back and as wide as
  // those of the picture.
  BlendSolid(picture->Pixels(), Premultiply(color), mask.At(bounds.left, bounds.top));
  DrawBitmapRect(*picture, RectF(bounds).Translated(origin.x, origin.y));
}

float Canvas::StrokeWidthInPixels(const Paint& paint) const {
  // A width of zero or less means a hairline, one pixel wide at any scale.
  return paint.stroke_width > 0 ? paint.stroke_width * state_.transform.ScaleFactor() : 1;
}

// ---- Bitmaps

void Canvas::DrawBitmap(const Bitmap& bitmap, Point top_left, const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds().Translated(top_left.x, top_left.y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const RectF& destination,
                            const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.Bounds(), destination, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const RectF& destination,
                            const BitmapPaint& paint) {
  // Only the reading is limited to the bitmap; the scale below still comes from the whole
  // `source`. Columns 0 to 20 of a bitmap 10 wide, drawn 40 wide, fill just the left 20.
  const Rect present = source.Intersection(bitmap.Bounds());
  if (present.IsEmpty() || destination.IsEmpty() || paint.alpha == 0) return;
  const RectF from = source;
  // Read from right to left: the source corner goes to the origin, is scaled, moves to the
  // destination and passes through the canvas transform. With columns 10 to 30 drawn at 100 to
  // 140, column 15 goes to 5, 10 and then 110.
  const Transform to_target =
      state_.transform * Transform::Translation(destination.left, destination.top) *
      Transform::Scaling(destination.Width() / from.Width(), destination.Height() / from.Height()) *
      Transform::Translation(-from.left, -from.top);
  if (to_target.IsTranslation()) {
    CopyBitmap(bitmap, present, {Round(to_target.dx), Round(to_target.dy)}, paint);
  } else {
    ResampleBitmap(bitmap, present, to_target, paint);
  }
}

void Canvas::CopyBitmap(const Bitmap& bitmap, const Rect& source, Point offset,
                        const BitmapPaint& paint) {
  const Rect area = source.Translated(offset.x, offset.y).Intersection(state_.clip);
  const auto width = static_cast<size_t>(area.Width());
  std::vector<Pixel> scratch;
  for (int y = area.top; y < area.bottom; ++y) {
    // Taking the offset off leads back into `source`, which the caller has already limited to the
    // bitmap.
    const Pixel* from = bitmap.Row(y - offset.y) + (area.left - offset.x);
    const std::span<Pixel> to(target_->Row(y) + area.left, width);
    if (paint.color_matrix || state_.clip_mask) {
      // The colour matrix and the clip mask change pixels in place, so they work on a copy of the
      // row.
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
  if (!to_source) return;
  const bool upright = to_target.IsAxisAligned();
  const RectF extent = to_target.MapRect(source);
  // A turned picture takes in each pixel it touches, and the sampler fades its edge; an upright
  // one ends on whole pixels.
  const Rect area = (upright ? Round(extent) : RoundOut(extent)).Intersection(state_.clip);
  // The sampler is held to `source`, so filtering does not mix in neighbouring parts of the
  // bitmap.
  const Sampler sampler(bitmap, source, upright);
  const Fixed step_x = ToFixed(to_source->xx);
  const Fixed step_y = ToFixed(to_source->yx);

  std::vector<Pixel> row(static_cast<size_t>(area.Width()));
  for (int y = area.top; y < area.bottom; ++y) {
    // Stepping from column 0 makes a pixel independent of the clip that it is drawn through.
    const PointF origin = to_source->Map({0.5F, static_cast<float>(y) + 0.5F});
    // A step of 0.5 is 32768, so a clip that starts at column 10 skips ahead by 327680, which is 5
    // source pixels.
    Fixed source_x = ToFixed(origin.x) + area.left * step_x;
    Fixed source_y = ToFixed(origin.y) + area.left * step_y;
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
  // The matrix must run before the clip mask, since its offsets can give ink to transparent
  // pixels, which the mask then has to cut off. The row is overwritten, so callers pass a scratch
  // buffer.
  if (paint.color_matrix) {
    for (Pixel& pixel : row) pixel = ApplyColorMatrix(*paint.color_matrix, pixel);
  }
  if (state_.clip_mask) ScaleRow(row, state_.clip_mask->At(start.x, start.y));
  BlendRow({target_->Row(start.y) + start.x, row.size()}, row.data(), paint.alpha);
}

}  // namespace vorq::gfx
