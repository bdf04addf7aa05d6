#include "gui/widgets/containers/navigation.h"

#include "gui/core/application.h"
#include "gui/core/toolkit.h"

namespace vorq::gui {

std::optional<Direction> DirectionOf(KeyAction action) {
  if (action == KeyAction::Left || action == KeyAction::Up) return Direction::Backward;
  if (action == KeyAction::Right || action == KeyAction::Down) return Direction::Forward;
  return std::nullopt;
}

CView* FindBesideProxy(const CView& container, const CView& content, Direction direction) {
  const CView* proxy = container.GetFocusProxy();
  if (direction == Direction::Forward) {
    return CView::FindNextFocusable(proxy != nullptr ? proxy->GetNextSibling()
                                                     : content.GetFirstChild());
  }
  return proxy != nullptr ? CView::FindPrevFocusable(proxy->GetPrevSibling()) : nullptr;
}

CView* FindFromEnd(const CView& content, Direction direction) {
  return direction == Direction::Forward ? CView::FindNextFocusable(content.GetFirstChild())
                                         : CView::FindPrevFocusable(content.GetLastChild());
}

bool MoveFocusTo(CView* target) {
  GetApplication().SetFocus(target);
  return target != nullptr;
}

bool CycleFocus(const CView& container, const CView& content, Direction direction) {
  return MoveFocusTo(FindBesideProxy(container, content, direction)) ||
         MoveFocusTo(FindFromEnd(content, direction));
}

void RestorePlaceInParent(CView& container) {
  CView* parent = container.GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->ReorderChildren(*parent);
  }
  container.PostNotification(NotifyCode::RestoreChildOrder);
}

}  // namespace vorq::gui
