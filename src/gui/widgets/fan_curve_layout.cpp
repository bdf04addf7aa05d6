#include "gui/widgets/fan_curve_layout.h"

#include <algorithm>

#include "base/format.h"
#include "contracts/fan_curve.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/element.h"

namespace vorq::gui {
namespace {

constexpr int kFullScale = 100;
constexpr size_t kMaxPoints = 11;
// The points that the user drags.
constexpr size_t kFirstInner = 1;
constexpr size_t kLastInner = FanCurve::kPoints - 2;
// How far from a neighbour a point is put when it comes too near.
constexpr int kGapDegrees = 5;

// The hint hangs below the cursor, and goes when that comes this near to the screen's edges.
constexpr gfx::Size kHintSize{140, 25};
constexpr gfx::Size kHintClearance{115, 57};
constexpr int kHintDrop = 32;

// value * to / from, with a half added before it is truncated.
int Rescale(int value, int to, int from) {
  return static_cast<int>((int64_t{value} * to * 2 + from) / (from * 2));
}

CElement* ElementOf(const CView& view) {
  return view.GetHandler() != nullptr ? view.GetHandler()->AsElement() : nullptr;
}

bool IsBeingDragged(const CView& point) {
  CElement* element = ElementOf(point);
  return element != nullptr && element->GetDragTracker().IsActive();
}

}  // namespace

gfx::Size FanPlane() { return {ScaledX(kFanPlaneWidth), ScaledY(kFanPlaneHeight)}; }

int FanTemperatureAt(int x) { return Rescale(x, kFullScale, FanPlane().width); }

int FanDutyAt(int y) { return Rescale(FanPlane().height - y, kFullScale, FanPlane().height); }

int FanTemperatureX(int temperature) { return Rescale(temperature, FanPlane().width, kFullScale); }

void CFanCurvePointLayout::OnChildAdded(CView& plane, CView& child) {
  child.SetHitTarget(true);
  child.SetNoParentRelayout(true);
  child.SetVisible(false);
  if (CElement* element = ElementOf(child)) element->SetDragEnabled(true);
  if (points_.size() == kMaxPoints) return;
  points_.push_back({
      .view = &child,
      .x_listener = &child.AddListener(ViewEvent::XChanged, [&, this] { OnPointMovedX(plane); }),
      .y_listener = &child.AddListener(ViewEvent::YChanged, [&, this] { OnPointMovedY(plane); }),
      .settled_x = child.GetX(),
  });
}

void CFanCurvePointLayout::OnChildRemoved(CView& /*plane*/, CView& child) {
  CElement* element = ElementOf(child);
  if (element != nullptr) element->SetDragEnabled(false);
  child.SetHitTarget(element != nullptr &&
                     (element->IsResizeEnabled() || element->IsFlickEnabled()));
  child.SetNoParentRelayout(false);
  const auto point = std::find_if(points_.begin(), points_.end(),
                                  [&](const Point& entry) { return entry.view == &child; });
  if (point == points_.end()) return;
  child.RemoveListener(*point->x_listener);
  child.RemoveListener(*point->y_listener);
  points_.erase(point);
}

// A press raises a point, so the one that is dragged is the topmost.
std::optional<size_t> CFanCurvePointLayout::FindDragged(const CView& plane) const {
  for (size_t index = 0; index < points_.size(); ++index) {
    const CView* point = points_[index].view;
    if (active_ && point == plane.GetLastChild() && point->IsVisible()) return index;
  }
  return std::nullopt;
}

// ---- Temperature

void CFanCurvePointLayout::OnPointMovedX(const CView& plane) {
  if (const std::optional<size_t> index = FindDragged(plane)) {
    const bool is_inner = *index >= kFirstInner && *index <= kLastInner;
    if (is_inner && *index + 1 < points_.size()) KeepBetweenNeighbours(*index);
    ShowPointHint(*points_[*index].view);
  }
  for (Point& point : points_) point.settled_x = point.view->GetX();
  editor_.Invalidate();
}

void CFanCurvePointLayout::KeepBetweenNeighbours(size_t index) {
  const Limit left = LeftLimit(index);
  const Limit right = RightLimit(index);
  if (!left.is_passed && !right.is_passed) return;
  CView& point = *points_[index].view;
  int x = left.is_passed ? left.x : right.x;
  // Without room, either limit would push the point past the other for ever.
  if (left.x > right.x) x = IsBeingDragged(point) ? points_[index].settled_x : point.GetX();
  if (x != point.GetX()) point.SetX(x);
}

// A point may lie on an anchor, but must not touch another point.
CFanCurvePointLayout::Limit CFanCurvePointLayout::LeftLimit(size_t index) const {
  const int x = points_[index].view->GetX();
  const CView& previous = *points_[index - 1].view;
  const int temperature = FanTemperatureAt(previous.GetX());
  if (index == kFirstInner) return {x < previous.GetX(), FanTemperatureX(temperature)};
  return {FanTemperatureAt(x) <= FanTemperatureAt(previous.GetX() + previous.GetWidth()),
          FanTemperatureX(temperature + kGapDegrees)};
}

CFanCurvePointLayout::Limit CFanCurvePointLayout::RightLimit(size_t index) const {
  const CView& point = *points_[index].view;
  const CView& next = *points_[index + 1].view;
  const int temperature = FanTemperatureAt(next.GetX());
  if (index == kLastInner) return {point.GetX() > next.GetX(), FanTemperatureX(temperature)};
  return {FanTemperatureAt(point.GetX() + point.GetWidth()) >= temperature,
          FanTemperatureX(temperature - kGapDegrees)};
}

// ---- Duty

void CFanCurvePointLayout::OnPointMovedY(const CView& plane) {
  editor_.Invalidate();
  const std::optional<size_t> index = FindDragged(plane);
  if (!index) return;
  CView& point = *points_[*index].view;
  const CView& first = *points_.front().view;
  const CView& last = *points_.back().view;
  const int lowest = plane.GetY() + plane.GetHeight() - point.GetHeight();
  int y = std::min(std::max(point.GetY(), plane.GetY()), lowest);
  if (!first.IsVisible()) y = std::min(y, first.GetY());
  if (!last.IsVisible()) y = std::max(y, last.GetY());
  if (y != point.GetY()) point.SetY(y);
  PushPreviousPoints(*index);
  PushNextPoints(*index);
  ShowPointHint(point);
}

void CFanCurvePointLayout::PushPreviousPoints(size_t index) {
  const int y = points_[index].view->GetY();
  while (index-- > 0) {
    CView& point = *points_[index].view;
    if (!point.IsVisible() || point.GetY() >= y) return;
    point.SetY(y);
  }
}

void CFanCurvePointLayout::PushNextPoints(size_t index) {
  const int y = points_[index].view->GetY();
  while (++index < points_.size()) {
    CView& point = *points_[index].view;
    if (!point.IsVisible() || point.GetY() <= y) return;
    point.SetY(y);
  }
}

void CFanCurvePointLayout::ShowPointHint(const CView& point) const {
  const gfx::Point cursor = GetScreenRoot().GetCursorView().GetBounds().Origin();
  const bool has_room = cursor.x + kHintClearance.width < ScreenWidth() &&
                        cursor.y + kHintClearance.height < ScreenHeight();
  if (!IsBeingDragged(point)) return;
  CHintBox& hint = GetScreenRoot().GetHintBox();
  // Values from an earlier place would be wrong.
  if (!has_room) return hint.Hide();
  hint.GetView().SetPosition(cursor.x, cursor.y + kHintDrop);
  hint.GetView().SetSize(kHintSize.width, kHintSize.height);
  hint.GetView().SetVisible(true);
  hint.GetView().BringToFront();
  hint.SetText(Format(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%",
                      FanTemperatureAt(point.GetX()), FanDutyAt(point.GetY())));
}

}  // namespace vorq::gui
