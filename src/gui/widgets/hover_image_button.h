#pragma once

#include "gui/widgets/control.h"

namespace vorq::gui {

// A picture that can change with a transition: the new one slides in from the right while the old
// one fades, or grows from the left. A click reports Activate; Enter does not.
class CHoverImageButton final : public CControl {
 public:
  explicit CHoverImageButton(CView& parent);

  // Shows the picture at once.
  void SetImageId(uint16_t id);
  void SetGrowMode(bool grow);
  // From the picture of the attributes. A transition that is running jumps to its end first.
  void StartTransition();
  // The same from another picture.
  void StartHoverEffect(uint16_t previous_id);

  CView* GetContent() override { return &GetView(); }
  void ApplyAttributes(AttrList attributes) override;
  void RefreshLook() override;

  void OnClick(const PointerEvent& event) override;
  void AnimationStep(uint32_t id, double fraction) override;
  void AnimationEnded(uint32_t id) override;

 private:
  void ShowCurrentImage();
  void SkipTransition();
  void ComeToRest();

  CView& new_layer_;
  CView& old_layer_;
  CAnimation transition_;
  int rest_x_ = 0;
  int rest_width_ = 0;
  bool grow_mode_ = false;
};

}  // namespace vorq::gui
