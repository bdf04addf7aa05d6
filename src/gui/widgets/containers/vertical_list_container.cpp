#include "gui/widgets/containers/vertical_list_container.h"

#include <algorithm>

#include "gui/widgets/containers/axis.h"
#include "gui/widgets/containers/linear_layout.h"

namespace vorq::gui {
namespace {

// The bounds of the visible row that the screen line `y` cuts.
std::optional<gfx::Rect> RowAcross(const CView& list, int y) {
  for (const RefPtr<CView>& row : list.Children()) {
    const gfx::Rect bounds = row->GetBounds();
    if (row->IsVisible() && bounds.top < y && bounds.bottom > y) return bounds;
  }
  return std::nullopt;
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView& parent)
    : CListContainer(parent, Axis::Vertical),
      layout_(GetList().SetLayout(std::make_unique<CLinearLayout>(Axis::Vertical))) {
  SetTypeTag(kTypeTag);
  GetList().SetAutoHeight(true);
  GetList().AddListener(ViewEvent::HeightChanged, [this] { KeepEndInSight(); });
}

// A list that has shrunk, as when a picker's panel closes, comes back down so that no room is left
// empty below its end while its start is out of sight.
void CVerticalListContainer::KeepEndInSight() {
  CView& list = GetList();
  const int lowest_y = std::min(GetContentView().GetHeight() - list.GetHeight(), 0);
  if (list.GetY() >= lowest_y) return;
  HoldStill();
  list.SetY(lowest_y);
}

void CVerticalListContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  // Both follow the screen's width, although the list runs down.
  layout_.SetStacking({Axis::Vertical,
                       ScaledParameter(*this, AttrTag::StartOffset, Axis::Horizontal),
                       ScaledParameter(*this, AttrTag::Spacing, Axis::Horizontal)});
  GetList().Arrange();
}

void CVerticalListContainer::ShowTopOf(const CView& child, int height) {
  const int room_above = GetContentView().GetOffsetYOf(child);
  const int room_below = GetContentView().GetHeight() - room_above - height;
  if (room_above >= 0 && room_below >= 0) return;
  HoldStill();
  GetList().SetY(GetList().GetY() + (room_below < 0 ? room_below : -room_above));
}

void CVerticalListContainer::BringIntoSight(const CView& view) {
  if (!GetList().IsAncestorOf(view)) return;
  const gfx::Rect sight = GetContentView().GetBounds();
  const gfx::Rect bounds = view.GetBounds();
  int shift = 0;
  if (bounds.bottom > sight.bottom || bounds.Height() > sight.Height()) {
    shift = sight.bottom - bounds.bottom;
  } else if (bounds.top < sight.top) {
    shift = sight.top - bounds.top;
  }
  if (shift == 0) return;
  HoldStill();
  GetList().SetY(GetList().GetY() + shift);
}

bool CVerticalListContainer::OnKey(KeyAction action) {
  switch (action) {
    case KeyAction::Up: Step(Direction::Backward); break;
    case KeyAction::Down: Step(Direction::Forward); break;
    case KeyAction::PageUp: PageUp(); break;
    case KeyAction::PageDown: PageDown(); break;
    case KeyAction::Home: MoveFocusTo(ScrollToEnd(Edge::Leading)); break;
    case KeyAction::End: MoveFocusTo(ScrollToEnd(Edge::Trailing)); break;
    case KeyAction::Refresh: TouchLastRow(); break;
    default: return false;
  }
  return true;
}

void CVerticalListContainer::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::MoveUp: OnKey(KeyAction::Up); break;
    case NotifyCode::MoveDown: OnKey(KeyAction::Down); break;
    case NotifyCode::PageUp: OnKey(KeyAction::PageUp); break;
    case NotifyCode::PageDown: OnKey(KeyAction::PageDown); break;
    case NotifyCode::MoveHome: OnKey(KeyAction::Home); break;
    case NotifyCode::MoveEnd: OnKey(KeyAction::End); break;
    case NotifyCode::ScrollToFocus: ScrollToFocus(); break;
    case NotifyCode::FocusLost: break;
    case NotifyCode::RestoreChildOrder:
      RestorePlaceInParent(GetView());
      GetView().Invalidate();
      break;
    default: CListContainer::OnNotification(code);
  }
}

void CVerticalListContainer::Step(Direction direction) {
  if (GetView().GetFocusProxy() == nullptr) return;
  CView* target = FindBesideProxy(GetView(), GetList(), direction);
  Reveal(target, Axis::Vertical, EdgeAhead(direction), RowMargin());
  // Beyond the outermost focusable row there may still be text to show.
  MoveFocusTo(target != nullptr ? target : ScrollToEnd(EdgeAhead(direction)));
}

CView* CVerticalListContainer::ScrollToEnd(Edge edge) {
  const bool top = edge == Edge::Leading;
  CView* row = top ? GetList().GetFirstChild() : GetList().GetLastChild();
  while (row != nullptr && !row->IsVisible()) {
    row = top ? row->GetNextSibling() : row->GetPrevSibling();
  }
  if (row != nullptr && GetList().GetHeight() > GetContentView().GetHeight()) {
    ScrollTo(*row, Axis::Vertical, edge,
             ScaledParameter(*this, AttrTag::Spacing, Axis::Horizontal));
  }
  return top ? CView::FindNextFocusable(row) : CView::FindPrevFocusable(row);
}

// The row that an edge cuts stays in sight, whole, unless it fills the view.
void CVerticalListContainer::PageUp() {
  const gfx::Rect sight = GetView().GetBounds();
  if (GetList().GetHeight() < sight.Height() || GetList().GetY() == 0) return;
  const std::optional<gfx::Rect> cut = RowAcross(GetList(), sight.top);
  const int page = cut && cut->bottom < sight.bottom ? sight.bottom - cut->bottom : sight.Height();
  TurnPageTo(std::min(GetList().GetY() + page, 0));
}

void CVerticalListContainer::PageDown() {
  const gfx::Rect sight = GetView().GetBounds();
  const int lowest_y = sight.Height() - GetList().GetHeight();
  if (lowest_y > 0 || GetList().GetY() <= lowest_y) return;
  const std::optional<gfx::Rect> cut = RowAcross(GetList(), sight.bottom);
  const int page = cut && cut->top > sight.top ? cut->top - sight.top : sight.Height();
  TurnPageTo(std::max(GetList().GetY() - page, lowest_y));
}

void CVerticalListContainer::TurnPageTo(int list_y) {
  HoldStill();
  GetList().SetY(list_y);
  const gfx::Rect sight = GetView().GetBounds();
  for (CView* row = GetList().GetFirstChild(); row != nullptr; row = row->GetNextSibling()) {
    if (row->GetBounds().bottom <= sight.top) continue;
    CView* target = CView::FindNextFocusable(row);
    if (target == nullptr) return;
    if (target->GetAbsoluteY() > sight.top && target->GetAbsoluteY() < sight.bottom) {
      MoveFocusTo(target);
      return;
    }
  }
}

// Shows the end and makes the last row the focus proxy, while the focus stays where it is.
void CVerticalListContainer::TouchLastRow() {
  const WeakPtr<CView> last = ScrollToEnd(Edge::Trailing);
  if (last) last->DeliverFocusGained();
  if (last) last->DeliverFocusLost();
}

void CVerticalListContainer::ScrollToFocus() {
  const CView* focused = GetFocusManager().LastFocusedView();
  if (focused == nullptr || !GetList().IsAncestorOf(*focused)) return;
  for (const Edge edge : {Edge::Trailing, Edge::Leading}) {
    if (!IsBeyond(*focused, Axis::Vertical, edge)) continue;
    HoldStill();
    return PlaceChildVisible(GetList(), *focused, GetContentView(), RowMargin(), edge);
  }
}

int CVerticalListContainer::RowMargin() const {
  return ScaledParameter(*this, AttrTag::Spacing, Axis::Vertical);
}

}  // namespace vorq::gui
