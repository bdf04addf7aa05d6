#include "gui/core/view_handler.h"

namespace vorq::gui {

CViewHandler::CViewHandler(CView& parent) : view_(parent.AddChild()) {
  view_.SetHandler(std::unique_ptr<CViewHandler>(this));
}

void CViewHandler::Bubble(void (CView::*deliver)(const PointerEvent&), const PointerEvent& event) {
  if (CView* parent = view_.GetParent()) (parent->*deliver)(event);
}

void CViewHandler::OnPress(const PointerEvent& event) { Bubble(&CView::DeliverPress, event); }

void CViewHandler::OnRelease(const PointerEvent& event) { Bubble(&CView::DeliverRelease, event); }

void CViewHandler::OnReleaseOutside(const PointerEvent& event) {
  Bubble(&CView::DeliverReleaseOutside, event);
}

void CViewHandler::OnClick(const PointerEvent& event) { Bubble(&CView::DeliverClick, event); }

void CViewHandler::OnMiddleButton(const PointerEvent& event) {
  Bubble(&CView::DeliverMiddleButton, event);
}

void CViewHandler::OnPointerEnter(const PointerEvent& event) {
  Bubble(&CView::DeliverPointerEnter, event);
}

void CViewHandler::OnPointerLeave(const PointerEvent& event) {
  Bubble(&CView::DeliverPointerLeave, event);
}

}  // namespace vorq::gui
