#include "gui/core/paint_manager.h"

#include <algorithm>

#include "gui/core/compositor.h"
#include "gui/core/display.h"

namespace vorq::gui {
namespace {

// Filtering lets a turned picture touch the pixels just outside its box.
constexpr int kFilterReach = 1;

gfx::Rect Turned(const CView& view, const gfx::Rect& area) {
  if (view.GetRotation() == 0 || area.IsEmpty()) return area;
  const gfx::RectF box = Compositor::RotationOf(view).MapRect(area.Inflated(kFilterReach));
  return gfx::RoundOut(box).Inflated(kFilterReach);
}

}  // namespace

CPaintManager::CPaintManager(CDisplay& display, CView& root)
    : display_(display),
      root_(root),
      screen_(gfx::Bitmap::Create(display.GetSize().width, display.GetSize().height)),
      dirty_({0, 0, display.GetSize().width, display.GetSize().height}) {}

void CPaintManager::AddDirtyRect(const CView& view) {
  if (IsShown(view)) AddDirtyArea(view, ExtentOf(view, false));
}

void CPaintManager::AddDirtySubtree(const CView& view) {
  if (IsShown(view)) AddDirtyArea(view, ExtentOf(view, true));
}

bool CPaintManager::IsShown(const CView& view) const {
  const CView* top = &view;
  while (top->visible_ && top->parent_ != nullptr) top = top->parent_;
  return top == &root_;
}

gfx::Rect CPaintManager::ExtentOf(const CView& view, bool with_descendants) {
  gfx::Rect extent = view.GetBounds();
  if (extent.IsEmpty()) return {};  // Nothing of such a view is drawn, nor of its descendants.
  if (view.effects_ && view.effects_->has_shadow_extent) {
    extent = extent.Inflated(view.effects_->shadow_extent);
  }
  if (with_descendants && !view.clip_children_) {
    for (const RefPtr<CView>& child : view.children_) {
      if (child->visible_) extent = extent.Union(ExtentOf(*child, true));
    }
  }
  return extent.Union(Turned(view, extent));
}

void CPaintManager::AddDirtyArea(const CView& view, gfx::Rect area) {
  for (const CView* above = view.parent_; above != nullptr; above = above->parent_) {
    area = Turned(*above, area);
    if (above->clip_children_) area = area.Intersection(above->GetBounds());
  }
  dirty_.Add(area);
}

void CPaintManager::AddBlurringView(CView& view) {
  std::erase(blurring_views_, &view);
  blurring_views_.emplace_back(&view);
}

bool CPaintManager::RunRenderPass() {
  const bool is_due = root_.subtree_needs_render_;
  root_.Render();
  return is_due;
}

bool CPaintManager::RunCompositePass() {
  if (dirty_.IsEmpty() || !screen_) return false;
  // A view that has stopped blurring still counts for this pass, which takes its blur away.
  if (!blurring_views_.empty()) dirty_.Add(screen_->Bounds());
  std::erase_if(blurring_views_,
                [](const WeakPtr<CView>& view) { return !view || !view->effects_->blur_behind; });

  for (const gfx::Rect& area : dirty_.Rects()) Compositor::Composite(root_, *screen_, area);
  display_.BlitRects(dirty_.Rects(), *screen_);
  dirty_.Clear();
  return true;
}

}  // namespace vorq::gui
