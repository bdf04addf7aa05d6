#pragma once

#include "gui/widgets/containers/list_container.h"

namespace vorq::gui {

class CLinearLayout;

// A scrolling column of widgets that keeps the focused one in sight. Fill a long one inside a
// LayoutBatch on GetList().
class CVerticalListContainer final : public CListContainer {
 public:
  static constexpr TypeTag kTypeTag{"CVerticalListContainer"};

  explicit CVerticalListContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;
  // Moves the list at once, and just far enough to show the first `height` pixels of `child`.
  void ShowTopOf(const CView& child, int height);

  bool OnKey(KeyAction action) override;
  void OnNotification(NotifyCode code) override;

 protected:
  void BringIntoSight(const CView& view) override;

 private:
  void Step(Direction direction);
  // Scrolls to one end, and answers the focusable view that is nearest to it.
  CView* ScrollToEnd(Edge edge);
  void PageUp();
  void PageDown();
  void TurnPageTo(int list_y);
  void TouchLastRow();
  void KeepEndInSight();
  void ScrollToFocus();
  int RowMargin() const;

  CLinearLayout& layout_;
};

}  // namespace vorq::gui
