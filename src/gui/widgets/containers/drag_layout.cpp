#include "gui/widgets/containers/drag_layout.h"

#include <algorithm>

#include "gui/widgets/containers/axis.h"

namespace vorq::gui {
namespace {

constexpr auto kMoved = static_cast<ViewEvent>(std::to_underlying(ViewEvent::XChanged) |
                                               std::to_underlying(ViewEvent::YChanged));

CElement* ElementOf(const CView& view) {
  return view.GetHandler() != nullptr ? view.GetHandler()->AsElement() : nullptr;
}

}  // namespace

void CDragLayout::OnChildAdded(CView& view, CView& child) {
  child.SetHitTarget(true);
  child.SetNoParentRelayout(true);
  CElement* element = ElementOf(child);
  if (element == nullptr) return;
  element->SetDragEnabled(true);
  child.AddListener(kMoved, [self = WeakPtr(this), &view, &child] {
    if (self && child.GetParent() == &view) self->OnChildMoved(view, child);
  });
}

void CDragLayout::OnChildRemoved(CView& /*view*/, CView& child) {
  if (dragged_ == &child) dragged_ = nullptr;
  CElement* element = ElementOf(child);
  child.SetNoParentRelayout(false);
  child.SetHitTarget(element != nullptr &&
                     (element->IsResizeEnabled() || element->IsFlickEnabled()));
  if (element == nullptr) return;
  element->SetDragEnabled(false);
  element->GetDragTracker().End();
  element->GetDragTracker().Settings() = {.target = &child};
}

void CDragLayout::Confine(const CView& child, DragMode mode, const gfx::Rect& area) {
  CElement* element = ElementOf(child);
  if (element == nullptr) return;
  DragSettings& settings = element->GetDragTracker().Settings();
  settings.mode = mode;
  settings.x = {area.left, area.right - child.GetWidth()};
  settings.y = {area.top, area.bottom - child.GetHeight()};
}

void CDragLayout::Arrange(CView& view) {
  CView* dragged = dragged_.Get();
  if (dragged == nullptr) return PlaceItems(view);
  const gfx::Point held{dragged->GetX(), dragged->GetY()};
  PlaceItems(view);
  slot_ = PositionOf(*dragged, GetAxis());
  dragged->SetPosition(held.x, held.y);
}

void CDragLayout::OnChildMoved(CView& view, CView& child) {
  CElement* element = ElementOf(child);
  if (element == nullptr || !element->GetDragTracker().IsActive()) return;
  if (dragged_ != &child) {
    dragged_ = &child;
    view.Arrange();
    last_position_ = slot_;
  }
  FollowDrag(view);
}

// Only in the direction of the move, so that a child on the threshold does not swap to and fro.
void CDragLayout::FollowDrag(CView& view) {
  if (!dragged_) return;
  const int position = PositionOf(*dragged_, GetAxis());
  const int travel = position - std::exchange(last_position_, position);
  if (travel == 0) return;
  while (SwapWithNeighbour(view, *dragged_, travel > 0 ? 1 : -1)) {
  }
}

// `step` is 1 for the next visible child and -1 for the previous one.
bool CDragLayout::SwapWithNeighbour(CView& view, const CView& dragged, int step) {
  std::vector<CView*>& items = MutableItems();
  const ptrdiff_t own = std::find(items.begin(), items.end(), &dragged) - items.begin();
  const auto exists = [&](ptrdiff_t index) { return index >= 0 && index < std::ssize(items); };
  ptrdiff_t other = own + step;
  while (exists(other) && !items.begin()[other]->IsVisible()) other += step;
  if (!exists(other)) return false;

  const Axis axis = GetAxis();
  const CView& neighbour = *items.begin()[other];
  const int position = PositionOf(dragged, axis);
  const int length = LengthOf(dragged, axis);
  const int front_edge = step > 0 ? position + length : position;
  const int middle = PositionOf(neighbour, axis) + LengthOf(neighbour, axis) / 2;
  const bool lies_ahead = (PositionOf(neighbour, axis) - slot_) * step > 0;
  const bool has_left_slot = (position - slot_) * step >= length / 2;
  if (!lies_ahead || !has_left_slot || (front_edge - middle) * step < 0) return false;

  std::iter_swap(items.begin() + own, items.begin() + other);
  view.Arrange();
  return true;
}

void CDragLayout::Drop(CView& view) {
  FollowDrag(view);  // The last move may have come with the release.
  dragged_ = nullptr;
  ReorderChildren(view);
}

void CDragListLayout::PlaceItems(const CView& /*view*/) {
  content_length_ = stacking_.Place(Items());
  const DragMode mode = GetAxis() == Axis::Vertical ? DragMode::Vertical : DragMode::Horizontal;
  const gfx::Rect area =
      gfx::Rect{0, 0, content_length_, content_length_}.Inflated(-stacking_.start);
  for (const CView* child : Items()) Confine(*child, mode, area);
}

void CDragWrapLayout::PlaceItems(const CView& view) {
  const gfx::Rect area{margin_.x, margin_.y, view.GetWidth() - margin_.x,
                       view.GetHeight() - margin_.y};
  gfx::Point place = margin_;
  int row_height = 0;
  for (CView* child : Items()) {
    if (!child->IsVisible()) continue;
    const int advance = child->GetWidth() + spacing_.x;
    if (place.x + advance > view.GetWidth()) {
      place = {margin_.x, place.y + std::exchange(row_height, 0) + spacing_.y};
    }
    child->SetPosition(place.x, place.y);
    Confine(*child, DragMode::Both, area);
    row_height = std::max(row_height, child->GetHeight());
    place.x += advance;
  }
}

}  // namespace vorq::gui
