#include "gui/widgets/containers/drag_wrap_container.h"

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/drag_layout.h"
#include "gui/widgets/containers/navigation.h"

namespace vorq::gui {

CDragWrapContainer::CDragWrapContainer(CView& parent)
    : CPanelContainer(parent), layout_(GetPanel().SetLayout(std::make_unique<CDragWrapLayout>())) {}

void CDragWrapContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  layout_.SetMargin({ScaledParameter(*this, AttrTag::MarginX, Axis::Horizontal),
                     ScaledParameter(*this, AttrTag::MarginY, Axis::Vertical)});
  layout_.SetSpacing({ScaledParameter(*this, AttrTag::GapX, Axis::Horizontal),
                      ScaledParameter(*this, AttrTag::GapY, Axis::Vertical)});
  GetPanel().Arrange();
}

void CDragWrapContainer::OnRelease(const PointerEvent& /*event*/) {
  layout_.Drop(GetPanel());
  ReorderFocus(layout_.Items());
}

bool CDragWrapContainer::OnKey(KeyAction action) {
  if (const std::optional<Direction> direction = DirectionOf(action)) {
    return MoveFocusTo(FindFocusTarget(
        direction == Direction::Forward ? FocusTarget::NextEnabled : FocusTarget::PreviousEnabled));
  }
  if (action == KeyAction::End) return MoveFocusTo(FindFocusTarget(FocusTarget::LastEnabled));
  if (action != KeyAction::Home) return false;
  GetApplication().FocusFirst();
  return true;
}

}  // namespace vorq::gui
