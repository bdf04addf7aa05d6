#pragma once

#include <array>

#include "gui/widgets/control.h"

namespace vorq::gfx {
class Canvas;
}

namespace vorq::gui {

// Shows a number from 0 to 900 with a needle on an arc of ticks, and as text. Angles are degrees,
// clockwise from three o'clock.
class CDialGauge final : public CControl {
 public:
  explicit CDialGauge(CView& parent);

  CTextElement& GetLabel() const { return value_text_; }
  CView& GetNeedle() const { return needle_; }
  CView* GetContent() override { return &GetView(); }
  void ApplyAttributes(AttrList attributes) override;
  // Only the low 16 bits count. The needle does not stop at the end of the arc.
  void SetValue(Value value) override;
  void RefreshLook() override {}

  void Paint(CLayer& layer) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  static constexpr size_t kPictureCount = 3;

  void PaintTick(gfx::Canvas& canvas, int offset) const;

  CView& needle_;
  CView& overlay_;
  CTextElement& value_text_;
  std::array<ImageSlot, kPictureCount> pictures_;  // The face, the needle and the overlay.
  int start_angle_ = 0;
  int end_angle_ = 0;
};

}  // namespace vorq::gui
