#include "gui/core/focus_manager.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/toolkit.h"

namespace vorq::gui {

// The size of the list when the view is not in it.
size_t CFocusManager::IndexOf(const CView* view) const {
  if (view == nullptr) return nodes_.size();
  size_t index = 0;
  while (index < nodes_.size() && nodes_[index].view != view) ++index;
  return index;
}

bool CFocusManager::IsEnabled(const CView* view) const {
  const size_t index = IndexOf(view);
  return index < nodes_.size() && nodes_[index].enabled;
}

CView* CFocusManager::Search(size_t begin, size_t end, bool backward, bool enabled_only) const {
  for (size_t step = 0; begin + step < end; ++step) {
    const FocusNode& node = nodes_[backward ? end - 1 - step : begin + step];
    if (node.view && (node.enabled || !enabled_only)) return node.view.Get();
  }
  return nullptr;
}

void CFocusManager::SetFocusable(CView& view, bool enabled) {
  if (const size_t index = IndexOf(&view); index < nodes_.size()) {
    nodes_[index].enabled = enabled;
    return;
  }
  if (nodes_.size() == nodes_.capacity()) {
    std::erase_if(nodes_, [](const FocusNode& node) { return !node.view; });
  }
  nodes_.push_back({&view, enabled});
}

void CFocusManager::InsertAfter(const CView& anchor, std::span<CView* const> views) {
  if (IndexOf(&anchor) == nodes_.size()) return;
  const CView* previous = &anchor;
  for (CView* view : views) {
    if (view == nullptr || view == previous) continue;
    std::erase_if(nodes_, [view](const FocusNode& node) { return node.view == view; });
    nodes_.insert(nodes_.begin() + static_cast<ptrdiff_t>(IndexOf(previous) + 1), {view, true});
    previous = view;
  }
}

void CFocusManager::RemoveRange(std::span<CView* const> views) {
  for (const CView* view : views) {
    std::erase_if(nodes_, [view](const FocusNode& node) { return node.view == view; });
    if (current_ == view) current_ = nullptr;
  }
}

void CFocusManager::Reorder(std::span<CView* const> views) {
  std::vector<size_t> places;
  std::vector<FocusNode> moved;
  for (const CView* view : views) {
    const size_t index = IndexOf(view);
    if (index == nodes_.size()) continue;
    places.push_back(index);
    moved.push_back(std::exchange(nodes_[index], {}));
  }
  std::sort(places.begin(), places.end());
  for (size_t i = 0; i < places.size(); ++i) nodes_[places[i]] = moved[i];
}

void CFocusManager::Clear() {
  if (current_ && !GetApplication().IsExiting()) current_->DeliverFocusLost();
  nodes_.clear();
  current_ = nullptr;
}

void CFocusManager::SetFocus(CView* view) {
  if (!IsEnabled(view)) return;
  const WeakPtr<CView> next(view);
  const uint64_t changes = focus_changes_;
  if (current_) current_->DeliverFocusLost();
  // That handler may have rebuilt the page, or have given the focus to a view of its own choice.
  if (focus_changes_ != changes && current_ && IsEnabled(next.Get())) current_->DeliverFocusLost();
  if (!IsEnabled(next.Get())) {
    if (focus_changes_ == changes) current_ = nullptr;
    return;
  }
  ++focus_changes_;
  current_ = next;
  next->DeliverFocusGained();
}

void CFocusManager::KillFocus(CView& view) {
  if (current_ != &view) return;
  current_ = nullptr;
  view.DeliverFocusLost();
}

void CFocusManager::FocusFirst() { SetFocus(FindTarget(FocusTarget::FirstEnabled)); }

CView* CFocusManager::GetCurrent() {
  if (!IsEnabled(current_.Get())) FocusFirst();
  return current_.Get();
}

CView* CFocusManager::FindTarget(FocusTarget kind) const {
  const size_t end = nodes_.size();
  switch (kind) {
    case FocusTarget::PreviousEnabled:
      return current_ ? Search(0, IndexOf(current_.Get()), true, true) : nullptr;
    case FocusTarget::NextEnabled: return Search(IndexOf(current_.Get()) + 1, end, false, true);
    case FocusTarget::First: return Search(0, end, false, false);
    case FocusTarget::Last: return Search(0, end, true, false);
    case FocusTarget::LastEnabled: return Search(0, end, true, true);
    case FocusTarget::FirstEnabled: return Search(0, end, false, true);
    case FocusTarget::Current: return current_.Get();
  }
  return nullptr;
}

void CFocusManager::OnKey(const KeyEvent& event) {
  CView* focused = current_.Get();
  if (focused == nullptr) {
    if (default_key_view_) default_key_view_->DeliverKey(event);
    return;
  }
  const ViewGuard guard(focused);
  CView* next = focused->GetForwardKeysToNext()
                    ? Search(IndexOf(focused) + 1, nodes_.size(), false, false)
                    : nullptr;
  CView& target = next != nullptr ? *next : *focused;
  if (!target.DeliverKey(event)) focused->OfferKeyToAncestors(event);
}

}  // namespace vorq::gui
