// CView: position, size, alignment and layout.
#include <algorithm>

#include "gui/core/layer.h"
#include "gui/core/paint_manager.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"
#include "gui/core/view_handler.h"

namespace vorq::gui {
namespace {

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

}  // namespace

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

}  // namespace vorq::gui
