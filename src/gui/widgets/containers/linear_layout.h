#pragma once

#include <optional>
#include <span>
#include <vector>

#include "gui/core/view_layout.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

// How views follow one another in a row or a column, in screen pixels.
struct Stacking {
  Axis axis = Axis::Vertical;
  int start = 0;
  int spacing = 0;
  // The spacing shrinks, by up to a half, if that makes the views fit this length.
  int room = 0;

  // Places the visible views along the axis. Answers the length that they take with `start` at
  // both ends, or 0 when they take none.
  int Place(std::span<CView* const> views) const;
  int FittedSpacing(std::span<CView* const> views) const;
};

// What the widget's Orientation, StartOffset and Spacing ask for; nothing without an orientation.
std::optional<Stacking> StackingOf(const CWidget& widget);
// Bottom first.
std::vector<CView*> ChildrenOf(const CView& view);

// Stacks the visible children, except those with NoParentRelayout. A change of the settings shows
// at the next CView::Arrange.
class CLinearLayout final : public CViewLayout {
 public:
  explicit CLinearLayout(Axis axis = Axis::Vertical) : stacking_{.axis = axis} {}

  void SetStacking(const Stacking& stacking) { stacking_ = stacking; }

 private:
  void Arrange(CView& view) override;

  Stacking stacking_;
};

}  // namespace vorq::gui
