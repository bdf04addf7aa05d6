#include "gui/widgets/containers/linear_layout.h"

#include "gui/widgets/containers/axis.h"

namespace vorq::gui {

int Stacking::FittedSpacing(std::span<CView* const> views) const {
  if (room == 0) return spacing;
  int spare = room - 2 * start;
  int gaps = -1;
  for (const CView* view : views) {
    if (!view->IsVisible()) continue;
    spare -= LengthOf(*view, axis);
    ++gaps;
  }
  const int fitted = gaps > 0 ? spare / gaps : spacing;
  return fitted < spacing && fitted >= spacing / 2 ? fitted : spacing;
}

int Stacking::Place(std::span<CView* const> views) const {
  const int gap = FittedSpacing(views);
  int position = start;
  int end = start;
  for (CView* view : views) {
    if (!view->IsVisible()) continue;
    SetPositionOf(*view, axis, position);
    end = position + LengthOf(*view, axis);
    position = end + gap;
  }
  return end == start ? 0 : end + start;
}

std::optional<Stacking> StackingOf(const CWidget& widget) {
  for (const Axis axis : {Axis::Vertical, Axis::Horizontal}) {
    if (widget.GetParameter(AttrTag::Orientation) != static_cast<int>(axis)) continue;
    return Stacking{axis, ScaledParameter(widget, AttrTag::StartOffset, axis),
                    ScaledParameter(widget, AttrTag::Spacing, axis)};
  }
  return std::nullopt;
}

std::vector<CView*> ChildrenOf(const CView& view) {
  std::vector<CView*> children;
  children.reserve(view.Children().size());
  for (const RefPtr<CView>& child : view.Children()) children.push_back(child.Get());
  return children;
}

void CLinearLayout::Arrange(CView& view) {
  std::vector<CView*> children = ChildrenOf(view);
  std::erase_if(children, [](const CView* child) { return child->GetNoParentRelayout(); });
  stacking_.Place(children);
  view.AutoSize();  // Showing or hiding the last child moves none, and yet changes the length.
}

}  // namespace vorq::gui
