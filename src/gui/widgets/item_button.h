#pragma once

#include "gui/widgets/face_button.h"

namespace vorq::gui {

// An entry of a list that can be edited. It reports Activate with kTrailingActivation for Delete
// and for a click at its right end, where the pointer brings up a small icon, and with
// kAlternateActivation for F4 and for the middle button elsewhere.
class CItemButton final : public CFaceButton {
 public:
  static constexpr uint64_t kTrailingActivation = 0;

  explicit CItemButton(CView& parent);

  void SetValue(Value value) override;
  void Activate() override;
  void RefreshLook() override;

  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKeyEvent(const KeyEvent& event) override;
  void OnFocusLost() override;

 private:
  void ApplyButtonAttribute(const AttrRecord& record) override;
  bool IsInTrailingZone(const PointerEvent& event) const;
  bool IsInSecondaryZone(const PointerEvent& event) const;
  void ShowSecondaryIcon();
  void ReportAlternateActivate();

  CView& secondary_icon_;
  uint16_t secondary_id_ = 0;
  uint16_t secondary_in_zone_id_ = 0;
  bool pointer_in_zone_ = false;
};

}  // namespace vorq::gui
