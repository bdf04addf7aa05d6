#include "gui/widgets/containers/drawer_container.h"

#include "gui/core/application.h"
#include "gui/widgets/containers/linear_layout.h"
#include "gui/widgets/containers/navigation.h"

namespace vorq::gui {
namespace {

constexpr uint32_t kSlideAnimationId = 1;
constexpr uint32_t kSlideMilliseconds = 700;
constexpr int kCornerSize = 20;

}  // namespace

CDrawerContainer::CDrawerContainer(CView& parent)
    : CPanelContainer(parent),
      layout_(GetPanel().SetLayout(std::make_unique<CLinearLayout>())),
      slide_(*this, kSlideMilliseconds, EaseInCubic, kSlideAnimationId) {
  GetPanel().SetVisible(false);
}

void CDrawerContainer::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  if (const std::optional<Stacking> stacking = StackingOf(*this)) layout_.SetStacking(*stacking);
  if (const std::optional<ImageRef> image = Looks()[Look::Normal].image.Get()) {
    GetPanel().ShowImage(*image);
  }
  GetPanel().Arrange();
}

void CDrawerContainer::OnPointerEnter(const PointerEvent& event) {
  const bool in_corner = event.x >= GetView().GetWidth() - kCornerSize && event.y <= kCornerSize;
  if (in_corner && !open_ && !slide_.IsRunning()) Slide(true);
}

void CDrawerContainer::OnPointerLeave(const PointerEvent& /*event*/) {
  const bool to_the_left = GetApplication().GetPointerPosition().x < GetView().GetAbsoluteX();
  if (to_the_left && open_ && !slide_.IsRunning()) Slide(false);
}

void CDrawerContainer::Slide(bool open) {
  open_ = open;
  home_x_ = GetView().GetX();
  AnimationStep(kSlideAnimationId, 0);
  GetPanel().SetVisible(true);
  slide_.Start();
  for (const RefPtr<CView>& child : GetPanel().Children()) {
    GetApplication().SetFocusable(*child, open);
  }
}

void CDrawerContainer::AnimationStep(uint32_t id, double fraction) {
  if (id != kSlideAnimationId) return CWidget::AnimationStep(id, fraction);
  const int away_x = home_x_ + GetView().GetWidth();
  GetView().SetX(open_ ? Interpolate(away_x, home_x_, fraction)
                       : Interpolate(home_x_, away_x, fraction));
}

void CDrawerContainer::AnimationEnded(uint32_t id) {
  if (id != kSlideAnimationId || open_) return;
  // The empty view goes back, so that the pointer can reach its corner again.
  GetPanel().SetVisible(false);
  GetView().SetX(home_x_);
  GetFocusManager().GetCurrent();  // Takes the focus off a child, which is disabled now.
}

bool CDrawerContainer::OnKey(KeyAction action) {
  if (action != KeyAction::Up && action != KeyAction::Down) return false;
  const Direction direction = action == KeyAction::Up ? Direction::Backward : Direction::Forward;
  return GetView().GetFocusProxy() != nullptr &&
         MoveFocusTo(FindBesideProxy(GetView(), GetPanel(), direction));
}

void CDrawerContainer::OnNotification(NotifyCode code) {
  switch (code) {
    case NotifyCode::MoveUp: OnKey(KeyAction::Up); break;
    case NotifyCode::MoveDown: OnKey(KeyAction::Down); break;
    case NotifyCode::FocusGained: RelayFocusGained(); break;
    default: GetView().PostNotification(code);
  }
}

}  // namespace vorq::gui
