#include "gui/core/compositor.h"

#include "gfx/blur.h"
#include "gui/core/layer.h"

namespace vorq::gui {
namespace {

constexpr int kBlurBehindRadius = 10;

// Under a rotation, a view's bounds no longer say where it shows.
constexpr int kFar = 1 << 29;
constexpr gfx::Rect kEverywhere{-kFar, -kFar, kFar, kFar};

gfx::PointF PivotOf(const CView& view) {
  return gfx::ToPointF(view.GetAbsoluteX() + view.GetPivotX(),
                       view.GetAbsoluteY() + view.GetPivotY());
}

}  // namespace

Compositor::Compositor(gfx::Bitmap& target, const gfx::Rect& bounds, const CView* top)
    : canvas_(target), bounds_(bounds), top_(top) {
  canvas_.Translate(static_cast<float>(-bounds.left), static_cast<float>(-bounds.top));
}

gfx::Transform Compositor::RotationOf(const CView& view) {
  return gfx::Transform::Rotation(static_cast<float>(view.rotation_), PivotOf(view));
}

void Compositor::Composite(CView& root, gfx::Bitmap& screen, const gfx::Rect& area) {
  Compositor compositor(screen, screen.Bounds(), nullptr);
  compositor.canvas_.ClipRect(area);
  CView* cover = FindCover(root, area);
  if (cover == nullptr) {
    compositor.canvas_.Fill({.color = gfx::kBlack});
    cover = &root;
  }
  // No ancestor of the cover turns, fades or clips this area, so what lies above it is simply the
  // later siblings at every level.
  compositor.DrawView(*cover, area);
  for (const CView* below = cover; below != nullptr; below = below->parent_) {
    for (CView* view = below->GetNextSibling(); view != nullptr; view = view->GetNextSibling()) {
      compositor.DrawView(*view, area);
    }
  }
}

// The topmost view that fills the whole area with opaque pixels.
CView* Compositor::FindCover(CView& view, const gfx::Rect& area) {
  const bool is_plain = view.alpha_ == gfx::kOpaque && view.rotation_ == 0 && !view.effects_;
  if (!view.visible_ || !is_plain || !view.GetBounds().Contains(area)) return nullptr;
  for (size_t i = view.children_.size(); i-- > 0;) {
    if (CView* cover = FindCover(*view.children_[i], area)) return cover;
  }
  return view.layer_ && view.layer_->IsOpaque() ? &view : nullptr;
}

void Compositor::DrawView(CView& view, gfx::Rect area) {
  if (!view.visible_) return;
  if (view.effects_ && view.effects_->blur_behind) {
    gfx::BoxBlur(canvas_.Target(), kBlurBehindRadius);
  }
  const gfx::Rect bounds = view.GetBounds();
  if (view.clip_children_) area = area.Intersection(bounds);
  if (area.IsEmpty() || !bounds.Intersects(bounds_)) return;

  const bool changes_canvas = view.clip_children_ || view.rotation_ != 0;
  if (changes_canvas) canvas_.Save();
  if (view.clip_children_) canvas_.ClipRect(bounds);
  if (view.rotation_ != 0) {
    canvas_.Rotate(static_cast<float>(view.rotation_), PivotOf(view));
    area = kEverywhere;
  }
  if (!DrawFromCache(view)) DrawLayerAndChildren(view, area);
  if (changes_canvas) canvas_.Restore();
}

void Compositor::DrawLayerAndChildren(CView& view, const gfx::Rect& area) {
  if (view.layer_ && view.GetBounds().Intersects(area)) {
    gfx::BitmapPaint paint{.alpha = view.GetEffectiveAlpha(top_)};
    if (view.effects_ && view.effects_->use_color_matrix) {
      paint.color_matrix = view.effects_->color_matrix;
    }
    view.layer_->DrawOn(canvas_, view.absolute_, paint);
  }
  for (const RefPtr<CView>& child : view.children_) DrawView(*child, area);
}

// False when the view has no cache, or there is no memory for one.
bool Compositor::DrawFromCache(CView& view) {
  if (!view.effects_ || !view.effects_->cache_as_bitmap) return false;
  const std::optional<gfx::Bitmap>& cache = view.effects_->cached_bitmap;
  if (!cache) RebuildCachedBitmap(view);
  if (cache) canvas_.DrawBitmap(*cache, view.absolute_, {.alpha = view.GetEffectiveAlpha(top_)});
  return cache.has_value();
}

void Compositor::RebuildCachedBitmap(CView& view) {
  std::optional<gfx::Bitmap>& cache = view.effects_->cached_bitmap;
  cache = gfx::Bitmap::Create(view.GetWidth(), view.GetHeight());
  const gfx::Rect bounds = view.GetBounds();
  if (cache) Compositor(*cache, bounds, &view).DrawLayerAndChildren(view, bounds);
}

}  // namespace vorq::gui
