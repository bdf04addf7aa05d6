#include "gui/widgets/face_button.h"

#include "gui/core/text_element.h"

namespace vorq::gui {
namespace {

// From left to right: the lead, the first part, the gap, the second part and the trail.
constexpr int kLead = 2;
constexpr int kLeadAndGap = 5;
constexpr int kLeadGapAndTrail = 9;

// The selected look shows the focused background this faintly.
constexpr uint8_t kSelectedBackgroundAlpha = 0x14;

}  // namespace

CFaceButton::CFaceButton(CView& parent)
    : CControl(parent),
      icon_(GetContentView().AddChild()),
      face_(GetContentView().AddChild()),
      label_(AddText(face_)) {
  label_.GetView().SetAutoSize(true);
  label_.GetView().SetAutoHeight(true);
  GetView().SetFocusable(true);
}

void CFaceButton::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) ApplyButtonAttribute(record);
  CView& label = label_.GetView();
  ApplyFont(label_);
  AdoptBackground();
  if (text_background_ == 0) text_background_ = label.GetBackgroundColor();
  face_alpha_ = face_.GetAlpha();
  label.SetHeight(GetView().GetHeight());
  label.SetWidth(GetView().GetWidth() - label.GetX());
}

void CFaceButton::ApplyButtonAttribute(const AttrRecord& record) {
  CView& label = label_.GetView();
  switch (record.Tag()) {
    case AttrTag::LabelHAlign: return label.SetHAlign(Alignment{record.Byte()});
    case AttrTag::LabelVAlign: return label.SetVAlign(Alignment{record.Byte()});
    case AttrTag::AutoSize: return label.SetAutoSize(record.Flag());
    case AttrTag::LabelX: return label.SetX(record.Int());
    case AttrTag::FaceAutoSize: return face_.SetAutoSize(record.Flag());
    case AttrTag::IconSize: return icon_.SetSize(record.Int(), record.Int());
    case AttrTag::LayoutWidth:
      layout_width_ = record.Int();
      return GetView().SetWidth(layout_width_);
    case AttrTag::IconMode: icon_mode_ = IconMode{record.Byte()}; return;
    case AttrTag::TextBackgroundFocused: text_background_focused_ = record.Color(); return;
    default: return;
  }
}

void CFaceButton::OnWidthChanged() {
  CControl::OnWidthChanged();
  face_.SetWidth(GetContentView().GetWidth());
}

void CFaceButton::OnHeightChanged() {
  CControl::OnHeightChanged();
  face_.SetHeight(GetContentView().GetHeight());
}

void CFaceButton::OnSelectionChanged() {
  CControl::OnSelectionChanged();
  RefreshLook();
}

bool CFaceButton::HasIcon() const {
  using enum Look;
  for (const Look look : {Normal, Focused, Disabled, Hover, HoverFocused}) {
    if (Looks()[look].icon.Get()) return true;
  }
  return false;
}

void CFaceButton::ShowText(StringView text) {
  if (IsIconBeside()) return ShowTextBesideIcon(text);
  if (!face_.GetAutoSize()) return label_.SetText(text);
  CView& label = label_.GetView();
  label.SetWidth(layout_width_);
  label_.SetText(text);
  GetView().SetWidth(label.GetWidth());
}

void CFaceButton::ShowTextBesideIcon(StringView text) {
  CView& label = label_.GetView();
  if (face_.GetAutoSize()) {
    label.SetWidth(layout_width_);
  } else {
    face_.SetWidth(GetView().GetWidth() - kLeadAndGap - icon_.GetWidth());
    label.SetWidth(face_.GetWidth());
  }
  label_.SetText(text);
  if (!HasIcon()) return GetView().SetWidth(label.GetWidth());
  if (face_.GetAutoSize()) {
    GetView().SetWidth(icon_.GetWidth() + label.GetWidth() + kLeadGapAndTrail);
  }
  face_.SetWidth(label.GetWidth());
  PlaceIconBeside();
}

void CFaceButton::PlaceIconBeside() {
  CView& first = icon_mode_ == IconMode::Left ? icon_ : face_;
  CView& second = icon_mode_ == IconMode::Left ? face_ : icon_;
  first.SetX(kLead);
  second.SetX(first.GetWidth() + kLeadAndGap);
  const int height = GetView().GetHeight();
  label_.GetView().SetY(height / 2 - label_.GetView().GetHeight() / 2);
  if (icon_.GetHeight() < height) icon_.SetY(height / 2 - icon_.GetHeight() / 2);
}

void CFaceButton::ShowTextBelowIcon(StringView text) {
  CView& label = label_.GetView();
  label.SetWidth(layout_width_);
  label_.SetText(text);
  if (!HasIcon()) return;
  GetView().SetSize(layout_width_, icon_.GetHeight() + label.GetHeight());
  icon_.SetPosition(layout_width_ / 2 - icon_.GetWidth() / 2, 0);
  face_.SetPosition(0, icon_.GetHeight());
  face_.SetSize(layout_width_, label.GetHeight());
  label.SetPosition(layout_width_ / 2 - label.GetWidth() / 2, 0);
}

void CFaceButton::ShowFace(Look look) {
  const LookStyle& style = Looks()[look == Look::Selected ? Look::Focused : look];
  if (const std::optional<ImageRef> image = style.image.Get()) {
    face_.ShowImage(*image);
  } else if (look == Look::Selected && style.background != 0) {
    UpdateBackground(GetView(), gfx::WithAlpha(style.background, kSelectedBackgroundAlpha));
  } else {
    if (look == Look::Normal) face_.SetDrawBackgroundImage(false);
    ShowBackground(look);
  }
  if (look != Look::Selected) face_.SetAlpha(face_alpha_);

  if (look == Look::Normal || look == Look::Hover) {
    label_.GetView().SetBackgroundColor(text_background_);
  } else if (look != Look::Disabled) {
    UpdateBackground(label_.GetView(), text_background_focused_);
  }
}

void CFaceButton::ShowIcon(Look look) {
  const LookStyle& style = Looks()[look == Look::Selected ? Look::Focused : look];
  if (const std::optional<ImageRef> image = style.icon.Get()) icon_.ShowImage(*image);
}

}  // namespace vorq::gui
