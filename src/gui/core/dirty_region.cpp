#include "gui/core/dirty_region.h"

namespace vorq::gui {

void DirtyRegion::Add(gfx::Rect rect) {
  rect = rect.Intersection(screen_);
  if (rect.IsEmpty()) return;
  // Each merge grows the rectangle, which may then reach others that it missed before.
  const auto absorb = [&rect](const gfx::Rect& other) {
    if (!other.Intersects(rect)) return false;
    rect = rect.Union(other);
    return true;
  };
  while (std::erase_if(rects_, absorb) != 0) {
  }
  if (rects_.size() < kMaxRects) {
    rects_.push_back(rect);
  } else {
    rects_.assign(1, screen_);
  }
}

}  // namespace vorq::gui
