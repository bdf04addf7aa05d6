// CView: listeners, and the way events reach handlers.
#include <algorithm>

#include "gui/core/view.h"
#include "gui/core/view_handler.h"
#include "gui/core/view_listener.h"

namespace vorq::gui {
namespace {

CView* NearestWithHandler(CView* view) {
  while (view != nullptr && view->GetHandler() == nullptr) view = view->GetParent();
  return view;
}

}  // namespace

CViewListener& CView::AddListener(ViewEvent mask, std::function<void()> on_view_event) {
  return *listeners_.emplace_back(MakeRef<CViewListener>(*this, mask, std::move(on_view_event)));
}

void CView::RemoveListener(CViewListener& listener) { std::erase(listeners_, &listener); }

void CView::FireEvent(ViewEvent event) {
  for (const RefPtr<CViewListener>& listener : listeners_) {
    if (listener->Watches(event)) listener->MarkPending();
  }
}

template <typename Operation, typename... Arguments>
void CView::CallHandler(Operation operation, const Arguments&... arguments) {
  if (!handler_) return;
  const ViewGuard guard(this);
  (*handler_.*operation)(arguments...);
}

void CView::DeliverBubbling(void (CViewHandler::*operation)(const PointerEvent&),
                            const PointerEvent& event) {
  if (CView* view = NearestWithHandler(this)) view->CallHandler(operation, event);
}

void CView::DeliverPress(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPress, event);
}

void CView::DeliverRelease(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnRelease, event);
}

void CView::DeliverReleaseOutside(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnReleaseOutside, event);
}

void CView::DeliverPointerEnter(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPointerEnter, event);
}

void CView::DeliverPointerLeave(const PointerEvent& event) {
  DeliverBubbling(&CViewHandler::OnPointerLeave, event);
}

void CView::DeliverClick(const PointerEvent& event) { CallHandler(&CViewHandler::OnClick, event); }

void CView::DeliverMiddleButton(const PointerEvent& event) {
  CallHandler(&CViewHandler::OnMiddleButton, event);
}

void CView::DeliverDrag(const PointerEvent& event) { CallHandler(&CViewHandler::OnDrag, event); }

void CView::DeliverFocusGained() { CallHandler(&CViewHandler::OnFocusGained); }

void CView::DeliverFocusLost() { CallHandler(&CViewHandler::OnFocusLost); }

void CView::DeliverTimer(int parameter) { CallHandler(&CViewHandler::OnTimer, parameter); }

void CView::DeliverNotification(NotifyCode code) {
  CallHandler(&CViewHandler::OnNotification, code);
}

bool CView::DeliverKey(const KeyEvent& event) {
  if (!handler_) return false;
  const ViewGuard guard(this);
  return handler_->OnKeyEvent(event);
}

void CView::PostNotification(NotifyCode code) {
  if (CView* view = NearestWithHandler(parent_)) view->DeliverNotification(code);
}

void CView::BroadcastNotification(NotifyCode code) {
  const ViewGuard guard(this);
  DeliverNotification(code);
  const std::vector<RefPtr<CView>> children = children_;
  for (const RefPtr<CView>& child : children) {
    if (child->parent_ == this) child->BroadcastNotification(code);
  }
}

bool CView::OfferKeyToAncestors(const KeyEvent& event, const CView* limit) {
  const ViewGuard guard(this);
  for (RefPtr<CView> view = parent_; view && view != limit; view = view->parent_) {
    if (view->DeliverKey(event)) return true;
  }
  return false;
}

}  // namespace vorq::gui
