#include "gui/widgets/containers/flow_layout.h"

#include <algorithm>

#include "gui/widgets/containers/linear_layout.h"

namespace vorq::gui {
namespace {

// Of FlowMode::FromBottomRight.
constexpr int kRightMargin = 10;
constexpr int kLeftwardGap = 15;

gfx::Rect FrameAt(gfx::Point position, const CView& view) {
  return gfx::Rect::FromSize(position.x, position.y, view.GetWidth(), view.GetHeight());
}

gfx::Rect FrameOf(const CView& view) { return FrameAt({view.GetX(), view.GetY()}, view); }

const gfx::Rect* FindObstacle(std::span<const gfx::Rect> taken, const gfx::Rect& wanted) {
  for (const gfx::Rect& frame : taken) {
    if (frame.Intersects(wanted)) return &frame;
  }
  return nullptr;
}

}  // namespace

// With a negative gap, a child would never get clear of its neighbour.
void CFlowLayout::SetGapX(int gap) { gap_.x = std::max(gap, 0); }
void CFlowLayout::SetGapY(int gap) { gap_.y = std::max(gap, 0); }

void CFlowLayout::Arrange(CView& view) {
  std::vector<CView*> children = ChildrenOf(view);
  if (mode_ == FlowMode::FromBottomRight) std::reverse(children.begin(), children.end());

  std::vector<gfx::Rect> taken;
  for (const CView* child : children) {
    if (child->GetNoParentRelayout()) taken.push_back(FrameOf(*child));
  }
  for (CView* child : children) {
    if (child->GetNoParentRelayout()) continue;
    gfx::Rect frame = FrameAt(FirstPlace(view, *child), *child);
    while (const gfx::Rect* obstacle = FindObstacle(taken, frame)) {
      frame = FrameAt(PlaceBeside(*obstacle, frame, view.GetWidth()), *child);
    }
    child->SetPosition(frame.left, frame.top);
    taken.push_back(frame);
  }
  content_height_ = MeasureHeight(view);
}

gfx::Point CFlowLayout::FirstPlace(const CView& view, const CView& child) const {
  if (mode_ != FlowMode::FromBottomRight) return start_;
  return {view.GetWidth() - kRightMargin - child.GetWidth(), view.GetHeight() - child.GetHeight()};
}

gfx::Point CFlowLayout::PlaceBeside(const gfx::Rect& obstacle, const gfx::Rect& wanted,
                                    int view_width) const {
  const bool leftward = mode_ == FlowMode::FromBottomRight;
  const int x = leftward ? obstacle.left - kLeftwardGap - wanted.Width() : obstacle.right + gap_.x;
  const bool fits = leftward ? x >= 0 : x + wanted.Width() <= view_width;
  return fits ? gfx::Point{x, wanted.top} : gfx::Point{start_.x, obstacle.bottom + gap_.y};
}

int CFlowLayout::MeasureHeight(const CView& view) const {
  const CView* child = view.GetFirstChild();
  if (child == nullptr) return 0;
  int top = child->GetY();
  int bottom = top;
  for (; child != nullptr && child->IsVisible(); child = child->GetNextSibling()) {
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, FrameOf(*child).bottom);
  }
  return bottom == top ? 0 : bottom - top + 2 * start_.y;
}

}  // namespace vorq::gui
