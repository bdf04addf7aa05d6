// CView: appearance, and the view's share of the render pass.
#include "gui/core/layer.h"
#include "gui/core/paint_manager.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"
#include "gui/core/view_effects.h"
#include "gui/core/view_handler.h"
#include "gui/resources/image_cache.h"

namespace vorq::gui {

// For a property that changes where or how the finished layers reach the screen.
template <typename T>
void CView::SetPlacement(T& property, T value) {
  if (property == value) return;
  InvalidatePlacement();
  property = value;
  InvalidatePlacement();
}

// For a property that changes the view's own layer. Listeners hear of it even without a change.
template <typename T>
void CView::SetContent(T& property, T value, bool gives_content) {
  if (gives_content) SetHasContent(true);
  if (std::exchange(property, value) == value) {
    FireEvent(ViewEvent::ContentDirty);
  } else {
    MarkContentDirty();
  }
}

CView::Effects& CView::GetEffects() {
  if (!effects_) effects_ = std::make_unique<Effects>();
  return *effects_;
}

void CView::SetVisible(bool visible) {
  SetPlacement(visible_, visible);
  UpdateScreenPresence();
  FireEvent(ViewEvent::ContentDirty);
  Arrange();
  if (parent_ != nullptr) parent_->Layout();
}

uint8_t CView::GetEffectiveAlpha(const CView* top) const {
  unsigned alpha = gfx::kOpaque;
  for (const CView* view = this; view != nullptr && view != top; view = view->parent_) {
    alpha = alpha * view->alpha_ / gfx::kOpaque;
  }
  return static_cast<uint8_t>(alpha);
}

void CView::SetAlpha(uint8_t alpha) { SetPlacement(alpha_, alpha); }
void CView::SetRotation(int degrees) { SetPlacement(rotation_, degrees); }
void CView::SetPivotX(int x) { SetPlacement(pivot_.x, x); }
void CView::SetPivotY(int y) { SetPlacement(pivot_.y, y); }
void CView::SetClipChildren(bool clip) { SetPlacement(clip_children_, clip); }
void CView::SetShadowExtent(int pixels) { SetPlacement(GetEffects().shadow_extent, pixels); }
void CView::SetHasShadowExtent(bool on) { SetPlacement(GetEffects().has_shadow_extent, on); }

void CView::SetBackgroundColor(gfx::Color color) { SetContent(background_color_, color, true); }
void CView::SetForegroundColor(gfx::Color color) { SetContent(foreground_color_, color, true); }
void CView::SetDrawShadow(bool draw) { SetContent(draw_shadow_, draw, draw); }
void CView::SetDrawOutline(bool draw) { SetContent(draw_outline_, draw, draw); }
void CView::SetDrawBody(bool draw) { SetContent(draw_body_, draw, draw); }
void CView::SetDrawBackgroundImage(bool draw) { SetContent(draw_background_image_, draw, draw); }
void CView::SetScale(float scale) { SetContent(GetEffects().scale, scale, false); }
void CView::SetUseColorMatrix(bool use) { SetContent(GetEffects().use_color_matrix, use, false); }

void CView::SetColorMatrix(const gfx::ColorMatrix& matrix) {
  SetContent(GetEffects().color_matrix, matrix, false);
}

void CView::SetCacheAsBitmap(bool cache) {
  InvalidateCache();
  SetPlacement(GetEffects().cache_as_bitmap, cache);
}

void CView::SetBlurBehind(bool blur) {
  if (blur) GetPaintManager().AddBlurringView(*this);
  SetPlacement(GetEffects().blur_behind, blur);
}

void CView::SetHasContent(bool has_content) {
  if (std::exchange(has_content_, has_content) == has_content) return;
  content_dirty_ = true;
  FlagAncestorsForRender();
  if (has_content) return;
  layer_.reset();
  InvalidateCache();
  InvalidatePlacement();
}

void CView::SetBackgroundImage(const ImageRef& image) {
  ShowBitmap(GetImageCache().GetByRef(image));
}

void CView::SetBackgroundImageFile(std::string_view name) {
  ShowBitmap(GetImageCache().GetByFileName(name));
}

void CView::SetBackgroundPixels(ByteView pixels, const EFI_GUID& key) {
  // The layer may point at the picture that is about to be replaced.
  layer_.reset();
  background_image_ = GetImageCache().SetPixels(pixels, size_.width, size_.height, key);
  Invalidate();
}

void CView::ShowBitmap(const gfx::Bitmap* image) { SetContent(background_image_, image, false); }

void CView::ShowImage(const ImageRef& image) {
  SetDrawBackgroundImage(true);
  SetBackgroundImage(image);
}

void CView::Invalidate() { MarkContentDirty(); }

void CView::InvalidateRect() { GetPaintManager().AddDirtySubtree(*this); }

void CView::InvalidatePlacement() {
  InvalidateRect();
  if (parent_ != nullptr) parent_->InvalidateAncestorCaches();
}

void CView::InvalidateCache() {
  if (effects_) effects_->cached_bitmap.reset();
}

void CView::InvalidateAncestorCaches() {
  for (CView* view = this; view != nullptr; view = view->parent_) view->InvalidateCache();
}

void CView::MarkContentDirty() {
  FireEvent(ViewEvent::ContentDirty);
  content_dirty_ = true;
  FlagAncestorsForRender();
}

void CView::FlagAncestorsForRender() {
  for (CView* view = this; view != nullptr; view = view->parent_) {
    view->subtree_needs_render_ = true;
  }
}

void CView::UpdateScreenPresence() {
  if (off_screen_ == IsOffScreen()) return;
  off_screen_ = !off_screen_;
  if (off_screen_) {
    ReleaseBackBuffers();
  } else {
    FlagAncestorsForRender();
  }
}

void CView::ReleaseBackBuffers() {
  InvalidateCache();
  if (layer_) {
    layer_.reset();
    content_dirty_ = true;
    FlagAncestorsForRender();
  }
  for (const RefPtr<CView>& child : children_) child->ReleaseBackBuffers();
}

void CView::Render() {
  if (!std::exchange(subtree_needs_render_, false) || off_screen_) return;
  if (content_dirty_ && has_content_) PaintLayer();
  for (CView* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    child->Render();
  }
}

void CView::PaintLayer() {
  content_dirty_ = false;
  if (size_.IsEmpty()) return;
  if (!layer_) layer_ = std::make_unique<CLayer>(size_);
  layer_->BeginPaint({
      .color = background_color_,
      .image = draw_background_image_ ? background_image_ : nullptr,
      .scale = effects_ ? effects_->scale : 1,
      .needs_pixels = effects_ && effects_->use_color_matrix,
      .keep_contents = keep_layer_contents_,
      .opaque = opaque_layer_,
  });
  if (handler_) handler_->Paint(*layer_);
  layer_->EndPaint();
  GetPaintManager().AddDirtyRect(*this);
  InvalidateAncestorCaches();
}

gfx::Bitmap* CView::GetPixels() {
  has_content_ = true;
  if (size_.IsEmpty()) return nullptr;
  if (!layer_) layer_ = std::make_unique<CLayer>(size_);
  return layer_->GetPixels();
}

}  // namespace vorq::gui
