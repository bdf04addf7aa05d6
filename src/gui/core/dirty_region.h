#pragma once

#include <span>
#include <vector>

#include "gfx/geometry.h"

namespace vorq::gui {

// The parts of the screen that are out of date, as a few rectangles that never overlap.
class DirtyRegion {
 public:
  static constexpr size_t kMaxRects = 40;

  explicit DirtyRegion(const gfx::Rect& screen) : screen_(screen) {}

  // One rectangle too many makes the region the whole screen.
  void Add(gfx::Rect rect);
  void Clear() { rects_.clear(); }
  bool IsEmpty() const { return rects_.empty(); }
  std::span<const gfx::Rect> Rects() const { return rects_; }

 private:
  gfx::Rect screen_;
  std::vector<gfx::Rect> rects_;
};

}  // namespace vorq::gui
