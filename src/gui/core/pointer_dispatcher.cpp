#include "gui/core/pointer_dispatcher.h"

#include <cstdlib>

#include "gui/core/focus_manager.h"
#include "gui/core/screen_root.h"
#include "gui/core/toolkit.h"

namespace vorq::gui {
namespace {

// How far from the press, along either axis, a release still makes a click.
constexpr int kClickTolerance = 20;

PointerEvent EventFor(const CView& view, gfx::Point position, CView* hit) {
  return {position.x - view.GetAbsoluteX(), position.y - view.GetAbsoluteY(), hit};
}

bool IsClick(const std::optional<gfx::Point>& press, gfx::Point release) {
  return press && std::abs(release.x - press->x) <= kClickTolerance &&
         std::abs(release.y - press->y) <= kClickTolerance;
}

}  // namespace

void CPointerDispatcher::PushRoot(CView& root) { roots_.emplace_back(&root); }

void CPointerDispatcher::PopRoot() {
  if (!roots_.empty()) roots_.pop_back();
}

bool CPointerDispatcher::IsActive() const {
  return !ignore_input_ && !roots_.empty() && roots_.back();
}

CView* CPointerDispatcher::HitTest(gfx::Point position) const {
  return IsActive() ? roots_.back()->HitTest(position.x, position.y, true) : nullptr;
}

void CPointerDispatcher::OnPointerMove(gfx::Point position) {
  press_position_.reset();
  if (!IsActive()) return;
  CView* hit = HitTest(position);
  const ViewGuard guard(hit);
  // A view that was destroyed or forgotten under the pointer cannot take its cursor back.
  if (!hover_) GetScreenRoot().SetCursorShape(CursorShape::Arrow);
  if (CView* left = hover_.Get(); left != nullptr && left != hit) {
    hover_ = nullptr;
    left->DeliverPointerLeave(EventFor(*left, position, hit));
  }
  if (captured_) {
    captured_->DeliverDrag(EventFor(*captured_, position, hit));
  } else if (hit != nullptr) {
    hover_ = hit;
    hit->DeliverPointerEnter(EventFor(*hit, position, hit));
  }
}

void CPointerDispatcher::RetestHover(gfx::Point position) {
  if (!captured_) OnPointerMove(position);
}

void CPointerDispatcher::OnLeftPress(gfx::Point position) {
  CView* hit = HitTest(position);
  if (hit == nullptr) return;
  captured_ = hit;
  captured_by_right_ = false;
  press_position_ = position;
  const ViewGuard guard(hit);
  hit->DeliverPress(EventFor(*hit, position, hit));
}

void CPointerDispatcher::OnLeftRelease(gfx::Point position) {
  if (IsActive() && captured_) Release(*std::exchange(captured_, nullptr), position);
  press_position_.reset();
}

void CPointerDispatcher::Release(CView& pressed, gfx::Point position) {
  CView* hit = HitTest(position);
  const ViewGuard hit_guard(hit);
  const ViewGuard pressed_guard(&pressed);
  CView* focused = focus_.FindTarget(FocusTarget::Current);
  const bool focus_is_elsewhere = focused != nullptr && focused != &pressed;

  if (focus_is_elsewhere) focused->DeliverReleaseOutside(EventFor(*focused, position, hit));
  pressed.DeliverRelease(EventFor(pressed, position, hit));
  if (!IsClick(press_position_, position)) return;
  if (focus_is_elsewhere) focus_.SetFocus(&pressed);
  // Any of those handlers may have taken the view off its page.
  if (IsActive() && (roots_.back() == &pressed || roots_.back()->IsAncestorOf(pressed))) {
    pressed.DeliverClick(EventFor(pressed, position, hit));
  }
}

void CPointerDispatcher::OnRightPress(gfx::Point position) {
  // A view that the left button holds keeps the capture: its release is still to come.
  if (captured_) return;
  captured_ = HitTest(position);
  captured_by_right_ = true;
}

void CPointerDispatcher::OnRightRelease() {
  if (std::exchange(captured_by_right_, false)) captured_ = nullptr;
}

void CPointerDispatcher::OnMiddlePress(gfx::Point position) {
  if (CView* hit = HitTest(position)) hit->DeliverMiddleButton(EventFor(*hit, position, hit));
}

void CPointerDispatcher::CancelCapture() {
  const ScopedValue no_click(press_position_, std::nullopt);
  OnLeftRelease({0, 0});
}

}  // namespace vorq::gui
