#pragma once

#include "gfx/canvas.h"
#include "gui/core/view.h"

namespace vorq::gui {

// Stacks the layers of a view tree on a bitmap, in tree order.
class Compositor {
 public:
  // Redraws one area of the screen's picture. Whatever an opaque view hides there is left out.
  static void Composite(CView& root, gfx::Bitmap& screen, const gfx::Rect& area);

  // The turn that a view's rotation gives it and its descendants, in screen coordinates.
  static gfx::Transform RotationOf(const CView& view);

 private:
  // `bounds` is what the bitmap shows of the screen. Opacity counts from below `top`, if given.
  Compositor(gfx::Bitmap& target, const gfx::Rect& bounds, const CView* top);

  static CView* FindCover(CView& view, const gfx::Rect& area);
  static void RebuildCachedBitmap(CView& view);

  // `area` is where the drawing can show; views outside it are skipped.
  void DrawView(CView& view, gfx::Rect area);
  void DrawLayerAndChildren(CView& view, const gfx::Rect& area);
  bool DrawFromCache(CView& view);

  gfx::Canvas canvas_;
  gfx::Rect bounds_;
  const CView* top_;
};

}  // namespace vorq::gui
