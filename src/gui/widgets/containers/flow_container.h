#pragma once

#include "gui/widgets/containers/flow_layout.h"
#include "gui/widgets/containers/panel_container.h"

namespace vorq::gui {

// A row or block of widgets that flow from left to right. It lights up while one of them has the
// focus or the pointer, and reports RowFocus when the focus enters or leaves.
class CFlowContainer final : public CPanelContainer {
 public:
  explicit CFlowContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;

  bool OnKey(KeyAction /*action*/) override { return false; }
  void OnMovedY() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnNotification(NotifyCode code) override;

 private:
  int GetLaidOutHeight() const override { return layout_.ContentHeight(); }
  bool CyclesOn(NotifyCode code) const;
  void OnChildFocusGained();
  void OnChildFocusLost();
  void ShowHighlight();
  void HideHighlight();

  CView& backdrop_;
  CFlowLayout& layout_;
  bool has_focus_ = false;
};

}  // namespace vorq::gui
