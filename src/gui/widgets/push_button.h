#pragma once

#include "gui/widgets/face_button.h"

namespace vorq::gui {

// The general button. It reports Activate without a parameter, FocusIn and FocusOut, and with
// AttrTag::ReportHover also HoverIn and HoverOut.
class CPushButton final : public Clickable<CFaceButton> {
 public:
  explicit CPushButton(CView& parent) : Clickable(parent) {}

  // Shows a text that is not the value.
  void SetText(StringView text) { ShowText(text); }
  void SetValue(Value value) override;
  void Activate() override;
  void RefreshLook() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnFocusGained() override;
  void OnFocusLost() override;

 private:
  void ApplyButtonAttribute(const AttrRecord& record) override;
  void GrowToText();
  void ReportClick();
  void ReportPointerLeft();

  bool activate_on_focus_ = false;
  bool report_unfocusable_ = false;
  bool report_hover_ = false;
};

}  // namespace vorq::gui
