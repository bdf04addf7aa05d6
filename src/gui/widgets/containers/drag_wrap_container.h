#pragma once

#include "gui/widgets/containers/panel_container.h"

namespace vorq::gui {

class CDragWrapLayout;

// Wrapping rows of widgets that the user drags into another order. The keyboard follows that order.
class CDragWrapContainer final : public CPanelContainer {
 public:
  explicit CDragWrapContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;

  void OnRelease(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;

 private:
  CDragWrapLayout& layout_;
};

}  // namespace vorq::gui
