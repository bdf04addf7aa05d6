// CView: life, children and searches.
#include <algorithm>

#include "gui/core/layer.h"
#include "gui/core/view.h"
#include "gui/core/view_effects.h"
#include "gui/core/view_handler.h"
#include "gui/core/view_listener.h"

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

}  // namespace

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

}  // namespace vorq::gui
