#include "gui/widgets/containers/flow_container.h"

#include <algorithm>

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/navigation.h"

namespace vorq::gui {
namespace {

constexpr int kBackdropInsetY = 3;

}  // namespace

CFlowContainer::CFlowContainer(CView& parent)
    : CPanelContainer(parent),
      backdrop_(GetContentView().AddChild()),
      layout_(GetPanel().SetLayout(std::make_unique<CFlowLayout>())) {
  backdrop_.SendToBack();
  GetContentView().SetClipChildren(false);  // A combo box's list reaches beyond its row.
}

void CFlowContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::FlowMode) layout_.SetMode(static_cast<FlowMode>(record.Int()));
  }
  layout_.SetStartX(ScaledParameter(*this, AttrTag::MarginX, Axis::Horizontal));
  layout_.SetStartY(ScaledParameter(*this, AttrTag::MarginY, Axis::Vertical));
  layout_.SetGapX(ScaledParameter(*this, AttrTag::GapX, Axis::Horizontal));
  layout_.SetGapY(ScaledParameter(*this, AttrTag::GapY, Axis::Vertical));
  GetPanel().Arrange();
  ApplyHeightRule();
}

void CFlowContainer::OnMovedY() { backdrop_.SetY(GetContentView().GetY() + kBackdropInsetY); }

void CFlowContainer::OnWidthChanged() {
  CPanelContainer::OnWidthChanged();
  backdrop_.SetWidth(GetContentView().GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CPanelContainer::OnHeightChanged();
  backdrop_.SetHeight(std::max(GetContentView().GetHeight() - 2 * kBackdropInsetY, 0));
}

bool CFlowContainer::CyclesOn(NotifyCode code) const {
  if (code == NotifyCode::TabNext) return layout_.GetMode() == FlowMode::CycleWithArrowsAndTab;
  return (code == NotifyCode::MoveLeft || code == NotifyCode::MoveRight) &&
         layout_.GetMode() != FlowMode::PassKeys;
}

void CFlowContainer::OnNotification(NotifyCode code) {
  if (CyclesOn(code)) {
    CycleFocus(GetView(), GetPanel(),
               code == NotifyCode::MoveLeft ? Direction::Backward : Direction::Forward);
    return;
  }
  switch (code) {
    case NotifyCode::RestoreChildOrder: return RestorePlaceInParent(GetView());
    case NotifyCode::FocusGained: return OnChildFocusGained();
    case NotifyCode::FocusLost: return OnChildFocusLost();
    case NotifyCode::HoverOn: return ShowHighlight();
    case NotifyCode::HoverOff:
      if (!has_focus_) HideHighlight();
      return;
    default: GetView().PostNotification(code);
  }
}

// The look changes before anyone is told, because a callback may move the focus on.
void CFlowContainer::OnChildFocusGained() {
  has_focus_ = true;
  ShowHighlight();
  RelayFocusGained();
  ReportUnchecked(ItemAction::RowFocus);
}

void CFlowContainer::OnChildFocusLost() {
  has_focus_ = false;
  HideHighlight();
  GetView().PostNotification(NotifyCode::FocusLost);
  ReportUnchecked(ItemAction::RowFocus, kRowFocusLost);
}

void CFlowContainer::ShowHighlight() {
  const LookStyle& focused = Looks()[Look::Focused];
  if (const std::optional<ImageRef> image = focused.image.Get()) return GetView().ShowImage(*image);
  const gfx::Color hover = Looks()[Look::Hover].background;
  const gfx::Color color = has_focus_ || hover == 0 ? focused.background : hover;
  if (color != 0) backdrop_.SetBackgroundColor(color);
}

void CFlowContainer::HideHighlight() {
  if (Looks()[Look::Focused].image.Get()) GetView().SetDrawBackgroundImage(false);
  backdrop_.SetBackgroundColor(gfx::kTransparent);
}

}  // namespace vorq::gui
