// CView: the tree, geometry and layout, appearance and painting, and the delivery of events.
#include "gui/core/view.h"

#include <algorithm>

#include "gui/core/layer.h"
#include "gui/core/paint_manager.h"
#include "gui/core/toolkit.h"
#include "gui/core/view_handler.h"
#include "gui/core/view_listener.h"
#include "gui/resources/image_cache.h"

namespace vorq::gui {
namespace {

using Step = CView* (CView::*)() const;

// A proxy that has moved elsewhere in the tree could lead a walk in circles.
CView* ProxyBelow(const CView& view) {
  CView* proxy = view.GetFocusProxy();
  return proxy != nullptr && view.IsAncestorOf(*proxy) ? proxy : nullptr;
}

CView* FindFocusable(CView* start, Step to_sibling, Step to_child) {
  for (CView* view = start; view != nullptr; view = (view->*to_sibling)()) {
    if (!view->IsVisible()) continue;
    if (view->GetHandler() != nullptr && view->IsFocusable() && view->IsEnabled()) return view;
    if (CView* found = FindFocusable(ProxyBelow(*view), to_sibling, to_child)) return found;
    if (CView* found = FindFocusable((view->*to_child)(), to_sibling, to_child)) return found;
  }
  return nullptr;
}

void MarkSelected(CView* view, bool selected) {
  if (view == nullptr) return;
  view->SetSelected(selected);
  if (CViewHandler* handler = view->GetHandler()) handler->OnSelectionChanged();
}

// Sizes and positions that depend on each other settle in two or three passes. Rules that
// contradict each other never do, and must not hang the setup.
constexpr int kMaxLayoutPasses = 8;

int AlignedPosition(Alignment alignment, int margin, int spare_room) {
  if (alignment == Alignment::Near) return margin;
  return alignment == Alignment::Centre ? spare_room / 2 : spare_room - margin;
}

// How far a span must move to lie within another. Its start wins when it is too long.
int DistanceIntoSight(int start, int end, int sight_start, int sight_end) {
  if (sight_start > start) return sight_start - start;
  return end > sight_end ? std::max(sight_end - end, sight_start - start) : 0;
}

CView* NearestWithHandler(CView* view) {
  while (view != nullptr && view->GetHandler() == nullptr) view = view->GetParent();
  return view;
}

}  // namespace

// ---- Life, children and searches

CView::CView() = default;

CView::~CView() {
  RevokeWeakPtrs();
  // The handler goes first, so that its destructor still finds the children that it made.
  handler_.reset();
  layout_.reset();
  for (const RefPtr<CView>& child : children_) child->parent_ = nullptr;
}

CView& CView::AddChild() {
  CView& child = AppendChild(MakeRef<CView>());
  child.foreground_color_ = foreground_color_;
  return child;
}

CView& CView::AppendChild(RefPtr<CView> child) {
  CView& view = *child;
  if (view.parent_ != nullptr) view.parent_->RemoveChild(view);
  view.index_in_parent_ = children_.size();
  children_.push_back(std::move(child));
  view.SetParent(this);
  return view;
}

void CView::SetParent(CView* parent) {
  parent_ = parent;
  const bool takes_parents_choice = parent != nullptr && !origin_provider_ && !own_origin_;
  origin_provider_ = takes_parents_choice ? parent->GetChildOriginProvider() : nullptr;
  UpdateAbsolutePosition();
  FlagAncestorsForRender();
  InvalidatePlacement();
}

void CView::NotifyLayoutChildAdded(CView& child) {
  if (!layout_) return;
  layout_->AppendItem(child);
  layout_->OnChildAdded(*this, child);
  AutoSizeAndLayout(true);
}

void CView::RemoveChild(CView& child) {
  if (child.parent_ != this) return;
  const RefPtr<CView> removed(&child);
  child.InvalidatePlacement();
  children_.erase(children_.begin() + static_cast<ptrdiff_t>(child.index_in_parent_));
  NumberChildren(child.index_in_parent_);
  child.parent_ = nullptr;
  if (!layout_) return;
  if (std::erase(layout_->items_, &child) != 0) layout_->OnChildRemoved(*this, child);
  AutoSizeAndLayout(true);
}

void CView::NumberChildren(size_t first) {
  for (size_t i = first; i < children_.size(); ++i) children_[i]->index_in_parent_ = i;
}

void CView::MoveChild(CView& child, size_t index) {
  const size_t old_index = child.index_in_parent_;
  if (child.parent_ != this || old_index == index) return;
  RefPtr<CView> moved = std::move(children_[old_index]);
  children_.erase(children_.begin() + static_cast<ptrdiff_t>(old_index));
  children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), std::move(moved));
  NumberChildren(std::min(old_index, index));
  child.InvalidatePlacement();
}

void CView::BringChildToFront(CView& child) { MoveChild(child, children_.size() - 1); }

void CView::SendChildToBack(CView& child) { MoveChild(child, 0); }

void CView::BringToFront() {
  if (parent_ != nullptr) parent_->BringChildToFront(*this);
  FireEvent(ViewEvent::Raised);
}

void CView::SendToBack() {
  if (parent_ != nullptr) parent_->SendChildToBack(*this);
}

void CView::SetChildOrder(std::span<CView* const> order) {
  // From the top down, so that children which are already in place are not touched.
  size_t unplaced = children_.size();
  for (size_t i = order.size(); i-- > 0;) {
    CView& child = *order[i];
    if (child.parent_ == this && child.index_in_parent_ < unplaced) MoveChild(child, --unplaced);
  }
}

CView* CView::GetNextSibling() const {
  const bool has_next = parent_ != nullptr && index_in_parent_ + 1 < parent_->children_.size();
  return has_next ? parent_->children_[index_in_parent_ + 1].Get() : nullptr;
}

CView* CView::GetPrevSibling() const {
  const bool has_previous = parent_ != nullptr && index_in_parent_ > 0;
  return has_previous ? parent_->children_[index_in_parent_ - 1].Get() : nullptr;
}

bool CView::IsAncestorOf(const CView& view) const {
  for (const CView* above = view.parent_; above != nullptr; above = above->parent_) {
    if (above == this) return true;
  }
  return false;
}

CView* CView::FindById(int id) {
  if (id_ == id) return this;
  for (const RefPtr<CView>& child : children_) {
    if (CView* found = child->FindById(id)) return found;
  }
  return nullptr;
}

void CView::SetHandler(std::unique_ptr<CViewHandler> handler) { handler_ = std::move(handler); }

CView* CView::HitTest(int x, int y, bool targets_only) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(x, y);
  if (clip_children_ && !inside) return nullptr;
  for (size_t i = children_.size(); i-- > 0;) {
    CView* hit = children_[i]->HitTest(x, y, targets_only);
    if (hit != nullptr && (!targets_only || hit->hit_target_)) return hit;
  }
  return inside ? this : nullptr;
}

CView* CView::FindNextFocusable(CView* start) {
  return FindFocusable(start, &CView::GetNextSibling, &CView::GetFirstChild);
}

CView* CView::FindPrevFocusable(CView* start) {
  return FindFocusable(start, &CView::GetPrevSibling, &CView::GetLastChild);
}

CView* CView::GetInnermostFocusProxy() const {
  CView* innermost = nullptr;
  for (CView* proxy = ProxyBelow(*this); proxy != nullptr; proxy = ProxyBelow(*proxy)) {
    innermost = proxy;
  }
  return innermost;
}

void CView::UpdateSelectedProxy() {
  if (!track_selection_) return;
  MarkSelected(selected_proxy_.Get(), false);
  selected_proxy_ = GetInnermostFocusProxy();
  MarkSelected(selected_proxy_.Get(), true);
}

ViewGuard::ViewGuard(CView* view) {
  size_t depth = 0;
  for (const CView* above = view; above != nullptr; above = above->GetParent()) ++depth;
  views_.reserve(depth);
  for (; view != nullptr; view = view->GetParent()) views_.emplace_back(view);
}

// ---- Position, size, alignment and layout

void CView::SetX(int x) {
  FinishGeometryChange(ViewEvent::XChanged, &CViewHandler::OnMovedX, MoveTo({x, position_.y}));
}

void CView::SetY(int y) {
  FinishGeometryChange(ViewEvent::YChanged, &CViewHandler::OnMovedY, MoveTo({position_.x, y}));
}

void CView::SetWidth(int width) {
  const bool changed = ResizeTo({width, size_.height});
  FinishResize(ViewEvent::WidthChanged, &CViewHandler::OnWidthChanged, changed);
}

void CView::SetHeight(int height) {
  const bool changed = ResizeTo({size_.width, height});
  FinishResize(ViewEvent::HeightChanged, &CViewHandler::OnHeightChanged, changed);
}

void CView::SetPosition(int x, int y) {
  SetX(x);
  SetY(y);
}

void CView::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

bool CView::MoveTo(gfx::Point position) {
  if (position == position_) return false;
  InvalidatePlacement();
  position_ = position;
  UpdateAbsolutePosition();
  InvalidatePlacement();
  return true;
}

bool CView::ResizeTo(gfx::Size size) {
  if (size == size_) return false;
  InvalidatePlacement();
  size_ = size;
  layer_.reset();
  layout_due_ = true;
  InvalidateCache();
  UpdateScreenPresence();
  MarkContentDirty();
  InvalidatePlacement();
  return true;
}

void CView::FinishResize(ViewEvent event, void (CViewHandler::*notify)(), bool changed) {
  Arrange();
  if (parent_ != nullptr) parent_->Layout();
  ApplyAlignment();
  FireEvent(ViewEvent::ContentDirty);
  FinishGeometryChange(event, notify, changed);
  if (scroll_into_view_on_resize_) ScrollIntoView();
}

void CView::FinishGeometryChange(ViewEvent event, void (CViewHandler::*notify)(), bool changed) {
  FireEvent(event);
  if (handler_) (*handler_.*notify)();
  if (changed && parent_ != nullptr) parent_->AutoSizeAndLayout(!no_parent_relayout_);
}

void CView::UpdateAbsolutePosition() {
  const CView* origin = GetOriginProvider();
  absolute_ = position_;
  if (origin != nullptr) {
    absolute_.x += origin->absolute_.x;
    absolute_.y += origin->absolute_.y;
  }
  UpdateScreenPresence();
  for (const RefPtr<CView>& child : children_) child->UpdateAbsolutePosition();
}

CView* CView::GetOriginProvider() const {
  return origin_provider_ ? origin_provider_.Get() : parent_;
}

void CView::SetOriginProvider(CView* provider) {
  InvalidatePlacement();
  origin_provider_ = provider;
  UpdateAbsolutePosition();
  InvalidatePlacement();
  SetPosition(position_.x, position_.y);
}

bool CView::IntersectsScreen() const {
  return GetBounds().Intersects(GetPaintManager().GetRootView().GetBounds());
}

bool CView::IsOffScreen() const {
  const gfx::Rect bounds = GetBounds();
  const CView& root = GetPaintManager().GetRootView();
  return !visible_ || (bounds.left < 0 && bounds.right < 0) || bounds.left > root.GetWidth() ||
         (bounds.top < 0 && bounds.bottom < 0) || bounds.top > root.GetHeight();
}

CView& CView::GetClipAncestor() const {
  for (CView* above = parent_; above != nullptr; above = above->parent_) {
    if (above->clip_children_) return *above;
  }
  return GetPaintManager().GetRootView();
}

void CView::ScrollIntoView() {
  const gfx::Rect sight = GetClipAncestor().GetBounds();
  const gfx::Rect bounds = GetBounds();
  if (!bounds.IsEmpty() && sight.Contains(bounds)) return;
  SetPosition(position_.x + DistanceIntoSight(bounds.left, bounds.right, sight.left, sight.right),
              position_.y + DistanceIntoSight(bounds.top, bounds.bottom, sight.top, sight.bottom));
}

void CView::SetHAlign(Alignment alignment) {
  h_align_ = alignment;
  ApplyAlignment();
}

void CView::SetVAlign(Alignment alignment) {
  v_align_ = alignment;
  ApplyAlignment();
}

void CView::ApplyAlignment() {
  if (parent_ != nullptr && h_align_ < Alignment::None) {
    SetX(AlignedPosition(h_align_, margin_.x, parent_->size_.width - size_.width));
  }
  if (parent_ != nullptr && v_align_ < Alignment::None) {
    SetY(AlignedPosition(v_align_, margin_.y, parent_->size_.height - size_.height));
  }
  for (CView* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    child->ApplyAlignment();
  }
}

void CView::InstallLayout(std::unique_ptr<CViewLayout> layout) {
  layout_ = std::move(layout);
  Arrange();
}

void CView::Arrange() {
  if (layout_phase_ == LayoutPhase::Arranging) return;
  layout_due_ = true;
  RunDueLayout();
}

void CView::Layout() {
  Arrange();
  FireEvent(ViewEvent::LaidOut);
}

void CView::AutoSize() { AutoSizeAndLayout(false); }

void CView::AutoSizeAndLayout(bool also_layout) {
  auto_size_due_ = true;
  layout_due_ = layout_due_ || also_layout;
  RunDueLayout();
  if (also_layout) FireEvent(ViewEvent::LaidOut);
}

// Every child that a layout moves asks for the layout again. Those requests are gathered here in a
// loop: as recursion they would take stack in proportion to the number of children.
void CView::RunDueLayout() {
  if (layout_phase_ != LayoutPhase::Idle) return;
  for (int pass = 0; pass < kMaxLayoutPasses && (layout_due_ || auto_size_due_); ++pass) {
    layout_phase_ = LayoutPhase::Arranging;
    if (std::exchange(layout_due_, false) && layout_) layout_->Arrange(*this);
    layout_phase_ = LayoutPhase::Deferring;
    if (std::exchange(auto_size_due_, false)) FitToChildren();
  }
  layout_phase_ = LayoutPhase::Idle;
}

void CView::FitToChildren() {
  if (!auto_size_ && !auto_width_ && !auto_height_) return;
  gfx::Size extent;
  for (const RefPtr<CView>& child : children_) {
    if (!child->visible_) continue;
    extent.width = std::max(extent.width, child->position_.x + child->size_.width);
    extent.height = std::max(extent.height, child->position_.y + child->size_.height);
  }
  extent.width += auto_pad_.x;
  extent.height += auto_pad_.y;
  if ((auto_size_ || auto_width_) && extent.width != size_.width) SetWidth(extent.width);
  if ((auto_size_ || auto_height_) && extent.height != size_.height) SetHeight(extent.height);
}

LayoutBatch::LayoutBatch(CView& view) {
  if (view.layout_phase_ != CView::LayoutPhase::Idle) return;
  view.layout_phase_ = CView::LayoutPhase::Deferring;
  view_ = &view;
}

LayoutBatch::~LayoutBatch() {
  if (!view_) return;
  view_->layout_phase_ = CView::LayoutPhase::Idle;
  view_->RunDueLayout();
}

void CViewLayout::ReorderChildren(CView& view) {
  view.SetChildOrder(items_);
  view.Arrange();
}

// ---- Appearance, and the view's share of the render pass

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

// ---- Listeners, and the way events reach handlers

CViewListener& CView::AddListener(ViewEvent mask, std::function<void()> on_view_event) {
  return *listeners_.emplace_back(MakeRef<CViewListener>(*this, mask, std::move(on_view_event)));
}

void CView::RemoveListener(CViewListener& listener) { std::erase(listeners_, &listener); }

void CView::FireEvent(ViewEvent event) {
  for (const RefPtr<CViewListener>& listener : listeners_) {
    if (listener->Watches(event)) listener->MarkPending();
  }
}

template <typename Operation, typename... Arguments>
void CView::CallHandler(Operation operation, const Arguments&... arguments) {
  if (!handler_) return;
  const ViewGuard guard(this);
  (*handler_.*operation)(arguments...);
}

void CView::DeliverBubbling(void (CViewHandler::*operation)(const PointerEvent&),
                            const PointerEvent& event) {
  if (CView* view = NearestWithHandler(this)) view->CallHandler(operation, event);
}

void CView::DeliverPress(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPress, event);
}

void CView::DeliverRelease(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnRelease, event);
}

void CView::DeliverReleaseOutside(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnReleaseOutside, event);
}

void CView::DeliverPointerEnter(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPointerEnter, event);
}

void CView::DeliverPointerLeave(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPointerLeave, event);
}

void CView::DeliverClick(const PointerEvent& event) { CallHandler(&CViewHandler::OnClick, event); }

void CView::DeliverMiddleButton(const PointerEvent& event) {
  CallHandler(&CViewHandler::OnMiddleButton, event);
}

void CView::DeliverDrag(const PointerEvent& event) { CallHandler(&CViewHandler::OnDrag, event); }

void CView::DeliverFocusGained() { CallHandler(&CViewHandler::OnFocusGained); }

void CView::DeliverFocusLost() { CallHandler(&CViewHandler::OnFocusLost); }

void CView::DeliverTimer(int parameter) { CallHandler(&CViewHandler::OnTimer, parameter); }

void CView::DeliverNotification(NotifyCode code) {
  CallHandler(&CViewHandler::OnNotification, code);
}

bool CView::DeliverKey(const KeyEvent& event) {
  if (!handler_) return false;
  const ViewGuard guard(this);
  return handler_->OnKeyEvent(event);
}

void CView::PostNotification(NotifyCode code) {
  if (CView* view = NearestWithHandler(parent_)) view->DeliverNotification(code);
}

void CView::BroadcastNotification(NotifyCode code) {
  const ViewGuard guard(this);
  DeliverNotification(code);
  const std::vector<RefPtr<CView>> children = children_;
  for (const RefPtr<CView>& child : children) {
    if (child->parent_ == this) child->BroadcastNotification(code);
  }
}

bool CView::OfferKeyToAncestors(const KeyEvent& event, const CView* limit) {
  const ViewGuard guard(this);
  for (RefPtr<CView> view = parent_; view && view != limit; view = view->parent_) {
    if (view->DeliverKey(event)) return true;
  }
  return false;
}

}  // namespace vorq::gui
