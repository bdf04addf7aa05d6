#pragma once

#include <optional>
#include <vector>

#include "gfx/geometry.h"
#include "gui/core/view_layout.h"

namespace vorq::gui {

class CViewListener;

// The plane on which a curve is edited: 0 to 100 degrees from left to right, and 100 to 0 percent
// from top to bottom.
inline constexpr int kFanPlaneWidth = 495;
inline constexpr int kFanPlaneHeight = 246;
// Its size on the real screen, in which points are placed, drawn and read.
gfx::Size FanPlane();
int FanTemperatureAt(int x);
int FanDutyAt(int y);
int FanTemperatureX(int temperature);

// Makes the children of the plane draggable points, and keeps the one that is dragged between its
// neighbours' temperatures and the duty from falling towards the right.
class CFanCurvePointLayout final : public CViewLayout {
 public:
  // `editor` draws the curve, and is invalidated when a point moves.
  explicit CFanCurvePointLayout(CView& editor) : editor_(editor) {}

  // The points move freely while this is off.
  void SetActive(bool active) { active_ = active; }

 private:
  struct Point {
    CView* view;
    CViewListener* x_listener;
    CViewListener* y_listener;
    int settled_x;  // Where it was after its last move.
  };
  // How one neighbour holds a point back.
  struct Limit {
    bool is_passed;
    int x;
  };

  void Arrange(CView& /*plane*/) override {}
  void OnChildAdded(CView& plane, CView& child) override;
  void OnChildRemoved(CView& plane, CView& child) override;

  std::optional<size_t> FindDragged(const CView& plane) const;
  void OnPointMovedX(const CView& plane);
  void OnPointMovedY(const CView& plane);
  void KeepBetweenNeighbours(size_t index);
  Limit LeftLimit(size_t index) const;
  Limit RightLimit(size_t index) const;
  void PushPreviousPoints(size_t index);
  void PushNextPoints(size_t index);
  void ShowPointHint(const CView& point) const;

  CView& editor_;
  std::vector<Point> points_;
  bool active_ = true;
};

}  // namespace vorq::gui
