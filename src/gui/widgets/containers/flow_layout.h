#pragma once

#include <cstdint>

#include "gfx/geometry.h"
#include "gui/core/view_layout.h"

namespace vorq::gui {

// The values of AttrTag::FlowMode: which way the children flow, and which keys a flow container
// uses to cycle the focus among them.
enum class FlowMode : int32_t {
  PassKeys = 0,
  CycleWithArrowsAndTab = 1,
  CycleWithArrows = 2,
  FromBottomRight = 3,  // Also cycles with the arrows.
};

// Places children in rows that wrap at the view's edge, around those with NoParentRelayout.
// Invisible children take room. A change of the settings shows at the next CView::Arrange.
class CFlowLayout final : public CViewLayout {
 public:
  void SetStartX(int x) { start_.x = x; }
  void SetStartY(int y) { start_.y = y; }
  // A negative gap counts as none.
  void SetGapX(int gap);
  void SetGapY(int gap);
  FlowMode GetMode() const { return mode_; }
  void SetMode(FlowMode mode) { mode_ = mode; }

  // Of the children before the first invisible one, with the start y above and below them.
  int ContentHeight() const { return content_height_; }

 private:
  void Arrange(CView& view) override;
  gfx::Point FirstPlace(const CView& view, const CView& child) const;
  gfx::Point PlaceBeside(const gfx::Rect& obstacle, const gfx::Rect& wanted, int view_width) const;
  int MeasureHeight(const CView& view) const;

  gfx::Point start_;
  gfx::Point gap_;
  FlowMode mode_ = FlowMode::PassKeys;
  int content_height_ = 0;
};

}  // namespace vorq::gui
