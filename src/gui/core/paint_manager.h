#pragma once

#include <optional>
#include <vector>

#include "base/weak_ptr.h"
#include "gfx/bitmap.h"
#include "gui/core/dirty_region.h"
#include "gui/core/view.h"

namespace vorq::gui {

class CDisplay;

// Keeps the screen equal to the view tree, in two passes. The render pass repaints the layers that
// are out of date; the composite pass stacks the layers inside the dirty rectangles and sends those
// to the display.
class CPaintManager {
 public:
  CPaintManager(CDisplay& display, CView& root);

  CView& GetRootView() const { return root_; }
  // What the display shows; null when there was no memory for it.
  const gfx::Bitmap* GetScreenBitmap() const { return screen_ ? &*screen_ : nullptr; }

  static void RequestRender(CView& view) { view.MarkContentDirty(); }
  // The screen area of the view alone, or together with its descendants.
  void AddDirtyRect(const CView& view);
  void AddDirtySubtree(const CView& view);
  // While such a view exists, any change repaints the whole screen.
  void AddBlurringView(CView& view);

  // Each answers whether it had anything to do.
  bool RunRenderPass();
  bool RunCompositePass();

 private:
  static gfx::Rect ExtentOf(const CView& view, bool with_descendants);
  bool IsShown(const CView& view) const;
  void AddDirtyArea(const CView& view, gfx::Rect area);

  CDisplay& display_;
  CView& root_;
  std::optional<gfx::Bitmap> screen_;
  DirtyRegion dirty_;
  std::vector<WeakPtr<CView>> blurring_views_;
};

}  // namespace vorq::gui
