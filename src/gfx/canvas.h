#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"
#include "gfx/paint.h"

namespace vorq::gfx {

class Mask;
class Path;
struct Font;

// Draws source-over into a bitmap, through a transform and a clip.
class Canvas {
 public:
  // The bitmap must stay where it is for as long as the canvas lives.
  explicit Canvas(Bitmap& target);

  Bitmap& Target() const { return *target_; }

  // Save keeps the transform and the clip; Restore goes back to the last ones kept.
  void Save();
  void Restore();

  void Translate(float dx, float dy);
  void Scale(float factor);
  void Rotate(float degrees, PointF pivot);

  // A clip only ever shrinks, until Restore.
  void ClipRect(const RectF& rect);
  void ClipPolygon(std::span<const PointF> corners);

  // Covers the whole clip.
  void Fill(const Paint& paint);
  void DrawRect(const RectF& rect, const Paint& paint);
  // A plain rectangle when the radius is not positive.
  void DrawRoundRect(const RectF& rect, float radius, const Paint& paint);

  // Strokes are centred on their line and end at its end points. A hairline at whole coordinates
  // lights exactly one row or column of pixels.
  void DrawLine(PointF from, PointF to, const Paint& paint);
  void DrawPolyline(std::span<const PointF> points, const Paint& paint);

  void DrawBitmap(const Bitmap& bitmap, Point top_left, const BitmapPaint& paint = {});
  // Stretches the bitmap, or its `source` area, over `destination`.
  void DrawBitmapRect(const Bitmap& bitmap, const RectF& destination,
                      const BitmapPaint& paint = {});
  void DrawBitmapRect(const Bitmap& bitmap, const Rect& source, const RectF& destination,
                      const BitmapPaint& paint = {});

  // `pen` is the left end of the baseline.
  void DrawGlyph(char32_t code_point, PointF pen, const Font& font, const Paint& paint);
  void DrawText(std::u16string_view text, PointF pen, const Font& font, const Paint& paint);

 private:
  struct State {
    Transform transform;
    Rect clip;                              // In target pixels.
    std::shared_ptr<const Mask> clip_mask;  // For a clip that is no rectangle; spans `clip`.
  };

  class Painter;

  void FillPixels(const Rect& area, const Paint& paint);
  void FillMask(const Mask& mask, Point offset, const Paint& paint);
  void FillPath(const Path& path, const Paint& paint);
  void CopyBitmap(const Bitmap& bitmap, const Rect& source, Point offset, const BitmapPaint& paint);
  void ResampleBitmap(const Bitmap& bitmap, const Rect& source, const Transform& to_target,
                      const BitmapPaint& paint);
  void BlendBitmapRow(Point start, std::span<Pixel> row, const BitmapPaint& paint);
  void DrawTransformedMask(const Mask& mask, PointF origin, Color color);
  float StrokeWidthInPixels(const Paint& paint) const;

  Bitmap* target_;
  State state_;
  std::vector<State> saved_;
};

}  // namespace vorq::gfx
