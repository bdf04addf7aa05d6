#include "gui/widgets/containers/page_container.h"

#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/containers/horizontal_list_container.h"

namespace vorq::gui {
namespace {

constexpr uint32_t kTransitionAnimationId = 1;
constexpr uint32_t kTransitionMilliseconds = 400;

enum class Response : uint8_t { Ignore, Pass, Move, Wrap };

// What a focus wrap mode does with Up and Down, and when a move finds no further child.
struct WrapRule {
  Response up;
  Response down;
  Response end_of_page;
  Response end_of_panel;
};

constexpr WrapRule RuleOf(FocusWrapMode mode) {
  using enum Response;
  switch (mode) {
    case FocusWrapMode::Wrap: return {Move, Move, Wrap, Wrap};
    case FocusWrapMode::LeaveAtEnds: return {Move, Move, Wrap, Pass};
    case FocusWrapMode::RowLeavingDown: return {Ignore, Pass, Wrap, Wrap};
    case FocusWrapMode::RowLeavingUp: return {Pass, Ignore, Wrap, Wrap};
    case FocusWrapMode::RowLeavingBothWays: return {Pass, Pass, Wrap, Wrap};
    case FocusWrapMode::ClosedRow: return {Ignore, Ignore, Wrap, Ignore};
    default: return {Ignore, Ignore, Pass, Pass};
  }
}

FocusWrapMode ToWrapMode(uint8_t number) {
  const auto mode = static_cast<FocusWrapMode>(number);
  return mode <= FocusWrapMode::PassEverything ? mode : FocusWrapMode::RowWithTab;
}

}  // namespace

CPageContainer::CPageContainer(CView& parent)
    : CWidget(parent),
      transition_(*this, kTransitionMilliseconds, EaseInCubic, kTransitionAnimationId) {
  SetTypeTag(kTypeTag);
  // A page on its way in or out is not yet, or no longer, what input acts on.
  transition_.SetMovedView(GetView());
}

CPageContainer::~CPageContainer() {
  // Periodic refreshes would wait for ever for the end of this transition.
  if (transition_.IsRunning()) SetTransitionIdle(true);
}

void CPageContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::FocusWrapMode) wrap_mode_ = ToWrapMode(record.Byte());
    if (record.Tag() == AttrTag::RefreshPeriod) StartRefreshTimer(record.Byte());
    if (record.Tag() == AttrTag::ClipChildren && record.Flag()) {
      GetContentView().SetClipChildren(true);
      GetView().SetClipChildren(true);
    }
  }
}

bool CPageContainer::OnKeyEvent(const KeyEvent& event) {
  if (OnKey(event.action)) return true;
  ItemReport report{.action = ItemAction::Key, .key = event};
  return Send(report) && report.handled;
}

bool CPageContainer::OnKey(KeyAction action) {
  if (action == KeyAction::Home) {
    GetApplication().FocusFirst();
    return true;
  }
  if (action == KeyAction::End) {
    const WeakPtr<CView> last = FindFocusTarget(FocusTarget::LastEnabled);
    if (!MoveFocusTo(last.Get())) return false;
    // A list scrolls to it. Other page containers would only send the key back here.
    if (last && GetView().IsAncestorOf(*last)) last->OfferKeyToAncestors(action, &GetView());
    return true;
  }
  const std::optional<Direction> direction =
      action == KeyAction::Tab ? Direction::Forward : DirectionOf(action);
  if (direction == Direction::Forward) {
    return MoveFocusTo(FindFocusTarget(FocusTarget::NextEnabled)) ||
           MoveFocusTo(FindFocusTarget(FocusTarget::FirstEnabled));
  }
  return direction && (MoveFocusTo(FindFocusTarget(FocusTarget::PreviousEnabled)) ||
                       MoveFocusTo(FindFocusTarget(FocusTarget::LastEnabled)));
}

void CPageContainer::OnNotification(NotifyCode code) {
  CView& view = GetView();
  if (view.GetParent() == nullptr) return;
  if (wrap_mode_ == FocusWrapMode::PassEverything) return view.PostNotification(code);
  const bool row_with_tab = wrap_mode_ == FocusWrapMode::RowWithTab;
  switch (code) {
    case NotifyCode::MoveLeft:
    case NotifyCode::MoveUp: return Move(code, Direction::Backward);
    case NotifyCode::MoveRight:
    case NotifyCode::MoveDown: return Move(code, Direction::Forward);
    case NotifyCode::TabNext:
      if (!row_with_tab) return view.PostNotification(code);
      CycleFocus(view, view, Direction::Forward);
      return;
    case NotifyCode::FocusGained:
      return row_with_tab ? RelayFocusGained() : RelayFocusAndSelection();
    case NotifyCode::RepaintRequest: view.Invalidate(); return view.PostNotification(code);
    default: return;
  }
}

void CPageContainer::Move(NotifyCode code, Direction direction) {
  const WrapRule rule = RuleOf(wrap_mode_);
  Response response = Response::Move;
  if (code == NotifyCode::MoveUp) response = rule.up;
  if (code == NotifyCode::MoveDown) response = rule.down;
  if (response == Response::Move) {
    if (MoveFocusTo(FindBesideProxy(GetView(), GetView(), direction))) return;
    response = IsTopLevel() ? rule.end_of_page : rule.end_of_panel;
  }
  if (response == Response::Wrap) MoveFocusTo(FindFromEnd(GetView(), direction));
  if (response == Response::Pass) GetView().PostNotification(code);
}

bool CPageContainer::IsTopLevel() const {
  const CView* above = GetView().GetParent();
  while (above != nullptr && above->GetHandler() == nullptr) above = above->GetParent();
  return above == &GetScreenRoot().GetView();
}

void CPageContainer::RelayFocusAndSelection() {
  RelayFocusGained();
  GetView().UpdateSelectedProxy();
}

void CPageContainer::StartTransition() {
  CView& view = GetView();
  if (!home_) home_ = {view.GetX(), view.GetY()};
  const bool was_fading = std::exchange(fading_, std::exchange(fade_out_next_, false));
  if (was_fading) view.SetAlpha(gfx::kOpaque);
  if (fading_) view.SetVisible(true);
  AnimationStep(kTransitionAnimationId, 0);  // The next frame is drawn before the first step.
  transition_.Start();
  SetTransitionIdle(false);
}

void CPageContainer::AnimationStep(uint32_t id, double fraction) {
  if (id != kTransitionAnimationId || !home_) return CWidget::AnimationStep(id, fraction);
  CView& view = GetView();
  if (fading_) {
    view.SetAlpha(static_cast<uint8_t>((1 - fraction) * gfx::kOpaque));
  } else {
    view.SetPosition(Interpolate(home_->x + view.GetWidth(), home_->x, fraction), home_->y);
  }
}

void CPageContainer::AnimationEnded(uint32_t id) {
  if (id != kTransitionAnimationId) return;
  if (std::exchange(fading_, false)) {
    GetView().SetVisible(false);
    GetView().SetAlpha(gfx::kOpaque);
  }
  SetTransitionIdle(true);
  // The page has slid or faded under a pointer that may not have moved since.
  GetApplication().RetestHover();
}

void CSlidePageContainer::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::MoveLeft:
    case NotifyCode::MoveUp: CycleFocus(GetView(), GetView(), Direction::Backward); break;
    case NotifyCode::MoveRight:
    case NotifyCode::MoveDown:
    case NotifyCode::TabNext: CycleFocus(GetView(), GetView(), Direction::Forward); break;
    case NotifyCode::FocusGained: RelayFocusAndSelection(); break;
    default: break;
  }
}

CVorqSetupPageContainer::CVorqSetupPageContainer(CView& parent) : CPageContainer(parent) {
  SetTypeTag(kTypeTag);
}

void CVorqSetupPageContainer::OnNotification(NotifyCode code) {
  if (GetView().GetParent() == nullptr) return;
  switch (code) {
    case NotifyCode::MoveLeft: return SendToTabBar(KeyAction::Left);
    case NotifyCode::MoveRight: return SendToTabBar(KeyAction::Right);
    case NotifyCode::TabNext: return GetView().PostNotification(code);
    case NotifyCode::FocusGained: RelayFocusAndSelection(); return ReportPageFocus();
    default: return;
  }
}

void CVorqSetupPageContainer::SendToTabBar(KeyAction action) {
  // A tab bar that does not wrap hands Left back at its first tab.
  if (in_tab_bar_) return;
  const ScopedValue entered(in_tab_bar_, true);
  for (CView* child = GetView().GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (child->GetHandlerAs<CHorizontalListContainer>() == nullptr) continue;
    child->DeliverKey(action);
    return;
  }
}

void CVorqSetupPageContainer::ReportPageFocus() {
  const CView* proxy = GetView().GetFocusProxy();
  if (proxy == nullptr || proxy->GetHandlerAs<CPageContainer>() == nullptr) return;
  const CWidget* focused = WidgetOf(GetView().GetInnermostFocusProxy());
  if (focused == nullptr) return;
  ItemReport report{.action = ItemAction::PageFocus, .focused_item = focused->GetItem()};
  Send(report);
}

}  // namespace vorq::gui
