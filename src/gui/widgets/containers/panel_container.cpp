#include "gui/widgets/containers/panel_container.h"

#include "gui/core/view_listener.h"

namespace vorq::gui {

CPanelContainer::CPanelContainer(CView& parent)
    : CWidget(parent), panel_(GetContentView().AddChild()) {}

void CPanelContainer::OnWidthChanged() {
  CWidget::OnWidthChanged();
  panel_.SetWidth(GetContentView().GetWidth());
}

void CPanelContainer::OnHeightChanged() {
  if (!panel_.GetAutoHeight()) {
    SetInnerHeight(GetView().GetHeight() - 2 * GetInsetY());
  } else if (GetLaidOutHeight() != GetContentView().GetHeight()) {
    SetInnerHeight(GetLaidOutHeight());
  }
}

void CPanelContainer::ApplyHeightRule() {
  if (!GetView().GetAutoHeight()) return SetInnerHeight(GetView().GetHeight());
  if (!panel_.GetAutoHeight()) {
    panel_.SetAutoHeight(true);
    panel_.AddListener(ViewEvent::LaidOut, [self = WeakPtr(this)] {
      if (self) self->OnPanelLaidOut();
    });
  }
  OnHeightChanged();
}

void CPanelContainer::OnPanelLaidOut() {
  if (GetLaidOutHeight() == GetContentView().GetHeight()) return;
  // After a fill, every row of a list comes here in the same turn.
  if (CView* parent = GetView().GetParent()) GetViewListenerList().DeferLayout(*parent);
  OnHeightChanged();
}

void CPanelContainer::SetInnerHeight(int height) {
  GetContentView().SetHeight(height);
  panel_.SetHeight(height);
}

}  // namespace vorq::gui
