#pragma once

#include "gui/widgets/containers/panel_container.h"

namespace vorq::gui {

class CLinearLayout;

// A row or column of widgets that slides in from the right when the pointer touches the top right
// corner of its area, and out again when the pointer leaves to the left.
class CDrawerContainer final : public CPanelContainer {
 public:
  explicit CDrawerContainer(CView& parent);

  // The widget factory puts nothing into a drawer: its owner fills GetPanel().
  CView* GetContent() override { return nullptr; }
  void ApplyAttributes(AttrList attributes) override;
  bool IsOpen() const { return open_; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnNotification(NotifyCode code) override;
  void AnimationStep(uint32_t id, double fraction) override;
  void AnimationEnded(uint32_t id) override;

 private:
  void Slide(bool open);

  CLinearLayout& layout_;
  CAnimation slide_;
  int home_x_ = 0;
  bool open_ = false;
};

}  // namespace vorq::gui
