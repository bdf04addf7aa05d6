#pragma once

#include "gui/widgets/control.h"

namespace vorq::gui {

class CPushButton;

// The real-time clock's date, weekday and time, in 170 x 36 design pixels. It reads the clock
// itself and ignores its value. A click, Enter or its small button reports Activate; the button
// shows the last of AttrTag::IconId and AttrTag::IconIdFocused; AttrTag::IconIdDisabled gives it
// the hover icon.
class CClock final : public Clickable<CControl> {
 public:
  explicit CClock(CView& parent);

  CTextElement& GetDateText() const { return date_; }
  CTextElement& GetTimeText() const { return time_; }
  CTextElement& GetWeekdayText() const { return weekday_; }

  CView* GetContent() override;
  void Activate() override { Report(ItemAction::Activate); }
  void ApplyAttributes(AttrList attributes) override;
  void SetState(WidgetState state) override;
  void RefreshLook() override;

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;

 private:
  void ShowButtonIcon(AttrTag tag);
  void PlaceTexts();
  void OnTick();
  void OnButtonReport(const ItemReport& report);

  CTextElement& time_;
  CTextElement& date_;
  CTextElement& weekday_;
  CPushButton& button_;
  Timer timer_;
};

}  // namespace vorq::gui
