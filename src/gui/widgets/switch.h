#pragma once

#include <array>

#include "gui/widgets/control.h"

namespace vorq::gui {

// The values of AttrTag::SwitchMode.
enum class SwitchMode : uint8_t { NoLabels = 0, OnOff = 1, FanControl = 2 };

// Two positions, "on" at the left. Enter, or a click on the other half, reports Activate with the
// position that is wanted; the switch moves when that comes back as its value.
class CSwitch final : public Clickable<CControl> {
 public:
  explicit CSwitch(CView& parent);

  bool IsOn() const { return is_on_; }
  CView* GetContent() override { return &track_; }
  void ApplyAttributes(AttrList attributes) override;
  // The picture follows with the next RefreshLook or SetState.
  void SetValue(Value value) override;
  void Activate() override { ReportToggle(!is_on_); }
  void RefreshLook() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  struct PicturePair {
    ImageSlot on;
    ImageSlot off;
  };

  PicturePair& PicturesOf(Look look) { return pictures_[static_cast<size_t>(look)]; }
  void StorePicture(const AttrRecord& record);
  void ShowTrack(Look look);
  void NameLabels(StringView on, StringView off);
  void PlaceLabels();
  void ReportToggle(bool requested);

  CView& track_;
  CTextElement& on_label_;
  CTextElement& off_label_;
  std::array<PicturePair, static_cast<size_t>(Look::Selected) + 1> pictures_;
  Look track_look_ = Look::Normal;  // The last look that had pictures.
  SwitchMode mode_ = SwitchMode::OnOff;
  bool is_on_ = false;
};

}  // namespace vorq::gui
