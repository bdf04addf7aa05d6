#include "gui/widgets/containers/horizontal_list_container.h"

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/linear_layout.h"

namespace vorq::gui {

CHorizontalListContainer::CHorizontalListContainer(CView& parent)
    : CListContainer(parent, Axis::Horizontal),
      layout_(GetList().SetLayout(std::make_unique<CLinearLayout>(Axis::Horizontal))) {
  SetTypeTag(kTypeTag);
  GetList().SetAutoSize(true);
  GetList().SetAutoWidth(true);
}

void CHorizontalListContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::ActivateOnMove) activate_on_move_ = record.Flag();
    if (record.Tag() == AttrTag::NoWrap) wraps_ = !record.Flag();
  }
  layout_.SetStacking({Axis::Horizontal,
                       ScaledParameter(*this, AttrTag::StartOffset, Axis::Horizontal), Spacing(),
                       GetContentView().GetWidth()});
  GetList().Arrange();
}

bool CHorizontalListContainer::OnKey(KeyAction action) {
  if (const std::optional<Direction> direction = DirectionOf(action)) return Step(*direction);
  if (action == KeyAction::Home) return FocusOutermost(Axis::Horizontal, Edge::Leading);
  return action == KeyAction::End && FocusOutermost(Axis::Horizontal, Edge::Trailing);
}

void CHorizontalListContainer::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::MoveLeft: Step(Direction::Backward); break;
    case NotifyCode::MoveRight: Step(Direction::Forward); break;
    default: CListContainer::OnNotification(code);
  }
}

bool CHorizontalListContainer::Step(Direction direction) {
  const bool backward = direction == Direction::Backward;
  WeakPtr<CView> target = FindBesideProxy(GetView(), GetList(), direction);
  Edge edge = EdgeAhead(direction);
  if (!target && wraps_) {
    target = FindFromEnd(GetList(), direction);
    edge = backward ? Edge::Trailing : Edge::Leading;
  }
  if (!target) {
    // The focus may leave on the left; on the right it stops.
    if (backward && !wraps_) GetView().PostNotification(NotifyCode::MoveLeft);
    return false;
  }
  Reveal(target.Get(), Axis::Horizontal, edge, Spacing());
  MoveFocusTo(target.Get());
  if (activate_on_move_ && target) target->DeliverKey(KeyAction::Enter);
  return true;
}

int CHorizontalListContainer::Spacing() const {
  return ScaledParameter(*this, AttrTag::Spacing, Axis::Horizontal);
}

}  // namespace vorq::gui
