#include "gui/widgets/switch.h"

#include "gui/core/text_element.h"

namespace vorq::gui {
namespace {

constexpr int kLabelSize = 14;
constexpr gfx::Color kLabelColor = 0xFFF2B700;

struct PairTags {
  Look look;
  ImageTags on;
  ImageTags off;
};

constexpr PairTags kPairTags[] = {
    {Look::Normal,
     {AttrTag::SwitchOnFile, AttrTag::SwitchOnPackage, AttrTag::SwitchOnId},
     {AttrTag::SwitchOffFile, AttrTag::SwitchOffPackage, AttrTag::SwitchOffId}},
    {Look::Focused,
     {AttrTag::SwitchOnFileFocused, AttrTag::SwitchOnPackageFocused, AttrTag::SwitchOnIdFocused},
     {AttrTag::SwitchOffFileFocused, AttrTag::SwitchOffPackageFocused,
      AttrTag::SwitchOffIdFocused}},
    {Look::Disabled,
     {AttrTag::SwitchOnFileDisabled, AttrTag::SwitchOnPackageDisabled, AttrTag::SwitchOnIdDisabled},
     {AttrTag::SwitchOffFileDisabled, AttrTag::SwitchOffPackageDisabled,
      AttrTag::SwitchOffIdDisabled}},
    {Look::Hover,
     {AttrTag::SwitchOnFileHover, AttrTag::SwitchOnPackageHover, AttrTag::SwitchOnIdHover},
     {AttrTag::SwitchOffFileHover, AttrTag::SwitchOffPackageHover, AttrTag::SwitchOffIdHover}},
    {Look::HoverFocused,
     {AttrTag::SwitchOnFileHoverFocused, AttrTag::SwitchOnPackageHoverFocused,
      AttrTag::SwitchOnIdHoverFocused},
     {AttrTag::SwitchOffFileHoverFocused, AttrTag::SwitchOffPackageHoverFocused,
      AttrTag::SwitchOffIdHoverFocused}},
};

}  // namespace

CSwitch::CSwitch(CView& parent)
    : Clickable(parent),
      track_(AddLayer()),
      on_label_(AddText(track_, kLabelSize, kLabelColor)),
      off_label_(AddText(track_, kLabelSize, kLabelColor)) {
  on_label_.GetView().SetAutoSize(true);
  off_label_.GetView().SetAutoSize(true);
}

void CSwitch::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::SwitchMode) mode_ = SwitchMode{record.Byte()};
    StorePicture(record);
  }
  on_label_.GetView().SetVisible(mode_ != SwitchMode::NoLabels);
  off_label_.GetView().SetVisible(mode_ != SwitchMode::NoLabels);
  NameLabels(u"On", u"Off");
  RefreshLook();
}

void CSwitch::StorePicture(const AttrRecord& record) {
  for (const PairTags& tags : kPairTags) {
    PicturesOf(tags.look).on.Apply(record, tags.on);
    PicturesOf(tags.look).off.Apply(record, tags.off);
  }
}

void CSwitch::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (const auto* flag = GetValueAs<uint64_t>()) is_on_ = *flag != 0;
  NameLabels(u"ON", u"OFF");
}

// The labels keep the first names that they get.
void CSwitch::NameLabels(StringView on, StringView off) {
  if (mode_ == SwitchMode::NoLabels) return;
  if (on_label_.GetText().empty()) {
    on_label_.SetText(mode_ == SwitchMode::OnOff ? on : u"PWM");
    off_label_.SetText(mode_ == SwitchMode::OnOff ? off : u"DC");
  }
  PlaceLabels();
}

void CSwitch::PlaceLabels() {
  const auto centre = [this](CTextElement& label, int x) {
    label.SetText(String(label.GetText()));  // Measures it for the track's present size.
    CView& view = label.GetView();
    view.SetPosition(x - view.GetWidth() / 2, track_.GetHeight() / 2 - view.GetHeight() / 2);
  };
  centre(on_label_, track_.GetWidth() / 4);
  centre(off_label_, 3 * track_.GetWidth() / 4);
}

void CSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  PlaceLabels();
}

void CSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  PlaceLabels();
}

void CSwitch::RefreshLook() {
  const Look look = GetDimmableLook() == Look::Selected ? Look::Normal : GetDimmableLook();
  ShowTrack(look);
  UpdateForeground(on_label_.GetView(), Looks()[look].foreground);
  UpdateForeground(off_label_.GetView(), Looks()[look].foreground);
}

// A look without both pictures keeps those of the look before it, which still show the position.
void CSwitch::ShowTrack(Look look) {
  const PicturePair& wanted = PicturesOf(look);
  if (look == Look::Normal || (wanted.on.Get() && wanted.off.Get())) track_look_ = look;
  const PicturePair& pair = PicturesOf(track_look_);
  const bool shows_on = is_on_ && (pair.on.file || !pair.off.file || track_look_ != Look::Normal);
  if (const auto image = (shows_on ? pair.on : pair.off).Get()) track_.ShowImage(*image);
}

void CSwitch::ReportToggle(bool requested) {
  if (GetView().IsFocusable()) ReportUnchecked(ItemAction::Activate, uint64_t{requested});
}

void CSwitch::OnClick(const PointerEvent& event) {
  const int middle = GetView().GetWidth() / 2;
  if (is_on_ ? event.x > middle : event.x < middle) Clickable::OnClick(event);
}

void CSwitch::OnPointerEnter(const PointerEvent& event) {
  if (BeginHover(event)) Report(ItemAction::HoverIn, kPointerEntered);
}

void CSwitch::OnPointerLeave(const PointerEvent& event) {
  if (EndHover(event)) Report(ItemAction::HoverOut, kPointerLeft);
}

}  // namespace vorq::gui
