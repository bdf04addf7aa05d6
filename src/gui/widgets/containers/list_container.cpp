#include "gui/widgets/containers/list_container.h"

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/scroll_view.h"

namespace vorq::gui {

CListContainer::CListContainer(CView& parent, Axis scrolling)
    : CWidget(parent),
      scroll_view_(Create<CScrollView>(GetContentView(), scrolling)),
      list_(scroll_view_.GetView().AddChild()) {
  scroll_view_.SetContent(list_);
}

void CListContainer::FitViewport(Axis axis) {
  const bool vertical = axis == Axis::Vertical;
  const int length = LengthOf(GetView(), axis) - 2 * (vertical ? GetInsetY() : GetInsetX());
  SetLengthOf(GetContentView(), axis, length);
  if (!(vertical ? list_.GetAutoHeight() : list_.GetAutoWidth())) SetLengthOf(list_, axis, length);
  SetLengthOf(scroll_view_.GetView(), axis, length);
}

void CListContainer::OnNotification(NotifyCode code) {
  if (code != NotifyCode::FocusGained) return GetView().PostNotification(code);
  RelayFocusGained();
  GetView().UpdateSelectedProxy();
}

bool CListContainer::IsBeyond(const CView& child, Axis axis, Edge edge) const {
  const int offset = ScreenPositionOf(child, axis) - ScreenPositionOf(GetContentView(), axis);
  if (edge == Edge::Leading) return offset < 0;
  return offset + LengthOf(child, axis) > LengthOf(GetContentView(), axis);
}

void CListContainer::ScrollTo(const CView& child, Axis axis, Edge edge, int margin) {
  scroll_view_.StopGlide();
  ScrollChildIntoView(list_, child, GetContentView(), margin, axis, edge);
}

void CListContainer::Reveal(const CView* child, Axis axis, Edge edge, int margin) {
  if (child != nullptr && list_.IsAncestorOf(*child) && IsBeyond(*child, axis, edge)) {
    ScrollTo(*child, axis, edge, margin);
  }
}

bool CListContainer::FocusOutermost(Axis axis, Edge edge) {
  const bool first = edge == Edge::Leading;
  CView* target = FindFocusTarget(first ? FocusTarget::FirstEnabled : FocusTarget::LastEnabled);
  if (target == nullptr) return false;
  Reveal(first ? list_.GetFirstChild() : target, axis, edge,
         ScaledParameter(*this, AttrTag::Spacing, Axis::Horizontal));
  return MoveFocusTo(target);
}

void CListContainer::HoldStill() {
  scroll_view_.StopGlide();
  StopScrolling();
}

}  // namespace vorq::gui
