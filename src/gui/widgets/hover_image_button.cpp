#include "gui/widgets/hover_image_button.h"

namespace vorq::gui {
namespace {

constexpr uint32_t kTransitionId = 1;
constexpr uint32_t kTransitionMilliseconds = 400;

}  // namespace

CHoverImageButton::CHoverImageButton(CView& parent)
    : CControl(parent),
      new_layer_(AddLayer()),
      old_layer_(AddLayer()),
      transition_(*this, kTransitionMilliseconds, EaseLinear, kTransitionId) {}

void CHoverImageButton::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  ShowCurrentImage();
  const ImageRef& image = Looks()[Look::Normal].image.packaged;
  if (image.id != 0) old_layer_.SetBackgroundImage(image);
}

void CHoverImageButton::SetImageId(uint16_t id) {
  Looks()[Look::Normal].image.packaged.id = id;
  ShowCurrentImage();
}

void CHoverImageButton::ShowCurrentImage() {
  const ImageRef& image = Looks()[Look::Normal].image.packaged;
  if (image.id != 0) new_layer_.ShowImage(image);
}

void CHoverImageButton::RefreshLook() {
  if (GetState() != WidgetState::Disabled && !IsHovered()) ShowCurrentImage();
}

void CHoverImageButton::OnClick(const PointerEvent& /*event*/) {
  if (IsInteractive() && HasItem()) ReportUnchecked(ItemAction::Activate);
}

void CHoverImageButton::SetGrowMode(bool grow) {
  SkipTransition();
  grow_mode_ = grow;
}

void CHoverImageButton::StartHoverEffect(uint16_t previous_id) {
  old_layer_.SetBackgroundImage({Looks()[Look::Normal].image.packaged.package, previous_id});
  StartTransition();
}

void CHoverImageButton::StartTransition() {
  SkipTransition();
  new_layer_.SetDrawBackgroundImage(true);
  old_layer_.SetDrawBackgroundImage(true);
  rest_x_ = new_layer_.GetX();
  rest_width_ = new_layer_.GetWidth();
  transition_.Start();
  AnimationStep(kTransitionId, 0);  // Or the next frame would show the end of the transition.
}

void CHoverImageButton::AnimationStep(uint32_t id, double fraction) {
  if (id != kTransitionId) return CControl::AnimationStep(id, fraction);
  if (grow_mode_) {
    old_layer_.SetAlpha(0);
    new_layer_.SetWidth(Interpolate(0, rest_width_, fraction));
  } else {
    old_layer_.SetAlpha(
        static_cast<uint8_t>(gfx::kOpaque - Interpolate(0, gfx::kOpaque, fraction)));
    new_layer_.SetX(Interpolate(rest_x_ + rest_width_, rest_x_, fraction));
  }
}

void CHoverImageButton::AnimationEnded(uint32_t id) {
  if (id == kTransitionId) ComeToRest();
}

void CHoverImageButton::SkipTransition() {
  if (!transition_.IsRunning()) return;
  transition_.Stop();
  ComeToRest();
}

void CHoverImageButton::ComeToRest() {
  AnimationStep(kTransitionId, 1);
  old_layer_.SetDrawBackgroundImage(false);
}

}  // namespace vorq::gui
