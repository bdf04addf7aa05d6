#include "gui/widgets/state_image.h"

#include "gui/core/text_element.h"

namespace vorq::gui {
namespace {

constexpr int kLegendSize = 9;
constexpr int kLegendWidth = 50;
// A centred legend leaves this much of the picture's right side out of account.
constexpr int kLegendRightClearance = 3;

}  // namespace

CStateImage::CStateImage(CView& parent)
    : CControl(parent), base_layer_(AddLayer()), top_layer_(AddLayer()) {}

void CStateImage::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  top_layer_.SetAlpha(HasHoverImage() ? gfx::kOpaque : 0);
  UpdateBackground(base_layer_, Looks()[Look::Normal].background);
}

void CStateImage::RefreshLook() {
  const bool is_disabled = GetState() == WidgetState::Disabled;
  if (IsHovered() && !is_disabled) {
    if (const auto image = Looks()[Look::Hover].image.Get()) top_layer_.ShowImage(*image);
    return;
  }
  top_layer_.SetDrawBackgroundImage(false);
  const std::optional<ImageRef> image = Looks()[Look::Normal].image.Get();
  if (image && !is_disabled) base_layer_.ShowImage(*image);
}

CLabeledImage::CLabeledImage(CView& parent)
    : CStateImage(parent), legend_(AddText(GetBaseLayer(), kLegendSize, gfx::kWhite)) {
  legend_.GetView().SetAutoSize(true);
  legend_.GetView().SetWidth(kLegendWidth);
}

void CLabeledImage::ApplyAttributes(AttrList attributes) {
  CStateImage::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::LegendX) legend_position_.x = record.Int();
    if (record.Tag() == AttrTag::LegendY) legend_position_.y = record.Int();
  }
  UpdateBackground(legend_.GetView(), Looks()[Look::Normal].background);
  ApplyFont(legend_);
}

void CLabeledImage::SetValue(Value value) {
  CStateImage::SetValue(std::move(value));
  const String* text = GetValueAs<String>();
  if (text == nullptr) return;
  legend_.SetText(*text);
  CView& legend = legend_.GetView();
  if (legend_position_ != kCentred)
    return legend.SetPosition(legend_position_.x, legend_position_.y);
  const CView& content = GetContentView();
  legend.SetPosition((content.GetWidth() - kLegendRightClearance) / 2 - legend.GetWidth() / 2,
                     content.GetHeight() / 2 - legend.GetHeight() / 2);
}

void CImageButton::Activate() {
  const ViewGuard guard(&GetView());
  Report(ItemAction::Activate);
  RefreshLook();
}

void CImageButton::RefreshLook() {
  const Look look = GetDimmableLook();
  const bool is_hover = look == Look::Hover || look == Look::HoverFocused;
  if (is_hover && !HasHoverImage()) return;

  if (!dual_layer_) {
    ShowPicture(GetBaseLayer(), is_hover || look == Look::Focused ? Look::Focused : Look::Normal);
  } else {
    ShowPicture(GetBaseLayer(), is_hover ? Look::HoverFocused : Look::Hover);
  }
  if (dual_layer_ && look == Look::Focused) {
    ShowPicture(GetTopLayer(), Look::Focused);
  } else {
    GetTopLayer().SetDrawBackgroundImage(false);
  }
}

void CImageButton::ShowPicture(CView& layer, Look slot) {
  const uint16_t id = Looks()[slot].image.packaged.id;
  if (id != 0) layer.ShowImage({Looks()[Look::Normal].image.packaged.package, id});
}

}  // namespace vorq::gui
