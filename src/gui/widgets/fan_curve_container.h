#pragma once

#include "contracts/fan_curve.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

class CFanCurvePointLayout;

// Draws a fan's curve. Its five children are the points of the manual curve: two hidden anchors,
// and between them three that the user drags. The end of a drag is reported as Activate.
// All curves are in the pixels of the plane (see fan_curve_layout.h).
class CFanCurveContainer final : public CWidget {
 public:
  static constexpr TypeTag kTypeTag{"CFanCurveContainer"};

  explicit CFanCurveContainer(CView& parent);

  // The copy of AttrTag::FanCurve. Its manual curve is the saved one.
  FanCurveBlock& Block() { return block_; }
  const FanCurveBlock& Block() const { return block_; }
  uint32_t GetFanNumber() const { return block_.fan_id; }

  FanProfile GetCurveMode() const { return mode_; }
  // Only the manual curve has points that show and move.
  void SetCurveMode(FanProfile mode);
  // The fan stands still below the first point.
  bool GetFloorFlag() const { return floor_flag_; }
  void SetFloorFlag(bool floor);
  // The control type; see FanCurveBlock::programming_form.
  uint32_t GetCurveFlag() const { return curve_flag_; }
  void SetCurveFlag(uint32_t flag) { curve_flag_ = flag; }
  // Whether a drag has ended since the manual curve was saved.
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  FanCurve GetPointPositions() const;
  void SetPointPositions(const FanCurve& curve);
  // Writes the points and the two flags into the block.
  void SavePointPositions();
  // In the manual mode, moves the points back to the saved curve.
  void RestorePointPositions();

  CView* GetContent() override { return &plane_; }
  void ApplyAttributes(AttrList attributes) override;

  void Paint(CLayer& layer) override;
  void OnRelease(const PointerEvent& event) override;
  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnNotification(NotifyCode code) override { GetView().PostNotification(code); }

 private:
  void PaintCurve(CLayer& layer, const FanCurve& curve, gfx::Color color) const;

  CView& plane_;
  CFanCurvePointLayout& layout_;
  FanCurveBlock block_{};
  gfx::Point curve_offset_;
  FanProfile mode_ = FanProfile::Manual;
  uint32_t curve_flag_ = 0;
  bool floor_flag_ = false;
  bool changed_ = false;
};

}  // namespace vorq::gui
