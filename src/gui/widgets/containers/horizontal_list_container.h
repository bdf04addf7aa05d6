#pragma once

#include "gui/widgets/containers/list_container.h"

namespace vorq::gui {

class CLinearLayout;

// A scrolling row of widgets, such as a tab bar. The arrow keys move the focus along it and, unless
// AttrTag::NoWrap is set, round its ends.
class CHorizontalListContainer final : public CListContainer {
 public:
  static constexpr TypeTag kTypeTag{"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;

  bool OnKey(KeyAction action) override;
  void OnNotification(NotifyCode code) override;

 private:
  bool Step(Direction direction);
  int Spacing() const;

  CLinearLayout& layout_;
  bool activate_on_move_ = false;
  bool wraps_ = true;
};

}  // namespace vorq::gui
