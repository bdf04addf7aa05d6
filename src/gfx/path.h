#pragma once

#include <span>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/mask.h"

namespace vorq::gfx {

// A horizontal run of pixels that a shape covers equally.
struct CoverageRun {
  Point start;
  int length = 0;
  uint8_t coverage = 0;
};

// A shape in target pixels, made of closed polygons. Clockwise outlines add to each other, and a
// counter-clockwise one inside them cuts a hole.
class Path {
 public:
  enum class Winding : uint8_t { Clockwise, CounterClockwise };

  void AddPolygon(std::span<const PointF> corners, const Transform& transform = {},
                  Winding winding = Winding::Clockwise);
  void AddRoundRect(const RectF& rect, float radius, const Transform& transform = {},
                    Winding winding = Winding::Clockwise);
  // The area within width / 2 of a polyline, with round joins and flat ends.
  void AddStroke(std::span<const PointF> points, float width);

  // The exact coverage within `clip`, in reading order. The cost follows the outline's length, not
  // the area.
  std::vector<CoverageRun> Rasterize(const Rect& clip) const;
  Mask ToMask(const Rect& clip) const;

  struct Edge {
    PointF from;
    PointF to;
  };

 private:
  std::vector<Edge> edges_;
};

}  // namespace vorq::gfx
