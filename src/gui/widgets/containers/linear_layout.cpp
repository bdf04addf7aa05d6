#include "gui/widgets/containers/linear_layout.h"

#include "gui/widgets/containers/axis.h"

namespace vorq::gui {

int Stacking::Place(std::span<CView* const> views) const {
  int position = start;
  int end = start;
  for (CView* view : views) {
    if (!view->IsVisible()) continue;
    SetPositionOf(*view, axis, position);
    end = position + LengthOf(*view, axis);
    position = end + spacing;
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
