#include "gui/widgets/picker.h"

#include <algorithm>

#include "base/format.h"
#include "gui/core/application.h"
#include "gui/core/text_element.h"
#include "gui/widgets/containers/flow_layout.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/value_text.h"
#include "uefi/calendar.h"

namespace vorq::gui {
namespace {

// Of "Set" and "Cancel", in design pixels. The step buttons are as large as the fields.
constexpr gfx::Size kTextButtonSize{95, 30};
constexpr int kSetTextX = 30;
constexpr int kCancelTextX = 15;

constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

struct ButtonPictureTags {
  ImageTags normal;
  ImageTags hover;
  ImageTags focused;
};

using enum AttrTag;
// By CPicker::Role.
constexpr ButtonPictureTags kButtonPictureTags[] = {
    {{PickerUpFile, PickerUpPackage, PickerUpId},
     {PickerUpFileHover, PickerUpPackageHover, PickerUpIdHover},
     {PickerUpFileFocused, PickerUpPackageFocused, PickerUpIdFocused}},
    {{PickerDownFile, PickerDownPackage, PickerDownId},
     {PickerDownFileHover, PickerDownPackageHover, PickerDownIdHover},
     {PickerDownFileFocused, PickerDownPackageFocused, PickerDownIdFocused}},
    {{PickerSetFile, PickerSetPackage, PickerSetId},
     {PickerSetFileHover, PickerSetPackageHover, PickerSetIdHover},
     {PickerSetFileFocused, PickerSetPackageFocused, PickerSetIdFocused}},
    {{PickerCancelFile, PickerCancelPackage, PickerCancelId},
     {PickerCancelFileHover, PickerCancelPackageHover, PickerCancelIdHover},
     {PickerCancelFileFocused, PickerCancelPackageFocused, PickerCancelIdFocused}},
};

// Past either end it goes on at the other.
template <typename Number>
void StepWithin(Number& number, int direction, int first, int last) {
  const int next =
      direction > 0 ? (number >= last ? first : number + 1) : (number <= first ? last : number - 1);
  number = static_cast<Number>(next);
}

}  // namespace

CPicker::CPicker(CView& parent, gfx::Color label_color)
    : CControl(parent),
      label_(AddText(GetContentView(), kTextSize, label_color)),
      panel_(AddLayer()),
      panel_layout_(panel_.SetLayout(std::make_unique<CFlowLayout>())) {
  label_.Style().word_wrap = false;
  label_.GetView().SetAutoHeight(true);
  label_.GetView().SetWidth(kInitialTextWidth);
  Stretch(label_.GetView());

  const LayoutBatch batch(panel_);
  for (size_t field = 0; field < kFieldCount; ++field) AddButton(Role::Up, field);
  for (CTextElement*& field : fields_) {
    field = &AddText(panel_);
    field->Style().horizontal_align = HorizontalAlign::Centre;
  }
  for (size_t field = 0; field < kFieldCount; ++field) AddButton(Role::Down, field);
  AddButton(Role::Set);
  AddButton(Role::Cancel);
  ShowPanel(false);
  panel_.AddListener(ViewEvent::LaidOut, [this] { FitToPanel(); });
}

void CPicker::AddButton(Role role, size_t field) {
  auto& button = Create<CPushButton>(panel_);
  button.SetEngineCallback(
      [this, role, field](ItemReport& report) { OnButtonReport(role, field, report.action); },
      ReportTo::Owner);
  buttons_.push_back({role, field, &button});
}

CPushButton& CPicker::GetButton(Role role) const {
  return *std::find_if(buttons_.begin(), buttons_.end(), [role](const Button& button) {
            return button.role == role;
          })->widget;
}

CView* CPicker::GetContent() { return &label_.GetView(); }

std::array<CView*, CPicker::kFieldCount> CPicker::FieldViews() const {
  return {&fields_[0]->GetView(), &fields_[1]->GetView(), &fields_[2]->GetView()};
}

// ---- Attributes and the value

void CPicker::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  const LayoutBatch batch(panel_);
  for (const AttrRecord& record : attributes) {
    ApplyPickerAttribute(record);
    ApplyButtonPicture(record);
  }
  for (const Button& button : buttons_) {
    const CView& field = fields_.front()->GetView();
    button.widget->GetView().SetSize(field.GetWidth(), field.GetHeight());
  }
  StyleButton(Role::Set, u"Set", kSetTextX);
  StyleButton(Role::Cancel, u"Cancel", kCancelTextX);

  ApplyFont(label_);
  const gfx::Color background = Looks()[Look::Normal].background;
  UpdateBackground(label_.GetView(), background);
  for (CView* field : FieldViews()) UpdateBackground(*field, background);
  label_.GetView().SetWidth(GetView().GetWidth());
  panel_layout_.SetStartX(ScaledX(GetParameter(MarginX)));
  panel_layout_.SetStartY(ScaledY(GetParameter(MarginY)));
  panel_layout_.SetGapX(ScaledX(GetParameter(GapX)));
  panel_layout_.SetGapY(ScaledY(GetParameter(GapY)));
  panel_.Arrange();
}

void CPicker::ApplyPickerAttribute(const AttrRecord& record) {
  TextStyle& style = label_.Style();
  if (record.Tag() == LabelHAlign) style.vertical_align = VerticalAlign{record.Byte()};
  if (record.Tag() == LabelRightMargin) style.width_reduction = record.Int();
  if (record.Tag() == LabelX) label_.GetView().SetX(record.Int());
  for (CView* field : FieldViews()) {
    if (record.Tag() == PickerFieldWidth) field->SetWidth(record.Int());
    if (record.Tag() == PickerFieldHeight) field->SetHeight(record.Int());
  }
}

void CPicker::ApplyButtonPicture(const AttrRecord& record) {
  for (const Button& button : buttons_) {
    const ButtonPictureTags& tags = kButtonPictureTags[static_cast<size_t>(button.role)];
    LookTable& looks = button.widget->Looks();
    looks[Look::Normal].image.Apply(record, tags.normal);
    looks[Look::Hover].image.Apply(record, tags.hover);
    looks[Look::Focused].image.Apply(record, tags.focused);
  }
}

void CPicker::StyleButton(Role role, StringView text, int text_x) {
  CPushButton& button = GetButton(role);
  for (const Look look : {Look::Normal, Look::Focused, Look::Disabled, Look::Hover}) {
    button.Looks()[look].foreground = Looks()[look].foreground;
  }
  button.Looks()[Look::Normal].background = Looks()[Look::Normal].background;
  button.GetView().SetSize(ScaledX(kTextButtonSize.width), ScaledY(kTextButtonSize.height));
  ApplyFont(button.GetLabel());
  button.GetLabel().GetView().SetX(ScaledX(text_x));
  button.GetLabel().GetView().SetVAlign(Alignment::Centre);
  button.SetText(text);
}

void CPicker::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  label_.SetText(FormatValueText(GetValue(), GetValueType()).value_or(String()));
  if (!is_open_) FitTo(label_);
}

void CPicker::RefreshLook() {
  if (is_open_) return;
  const auto color_if = [this](bool applies, Look look) {
    return applies ? Looks()[look].foreground : 0;
  };
  for (const gfx::Color color :
       {color_if(GetState() == WidgetState::Disabled, Look::Disabled),
        color_if(IsHovered(), Look::Hover), color_if(IsFocused(), Look::Focused),
        color_if(true, Look::Normal)}) {
    if (color != 0) return UpdateForeground(label_.GetView(), color);
  }
}

// ---- The panel

void CPicker::ShowPanel(bool shown) {
  for (const Button& button : buttons_) {
    button.widget->SetState(shown ? WidgetState::Normal : WidgetState::Hidden);
  }
  label_.GetView().SetVisible(!shown);
  panel_.SetVisible(shown);
}

void CPicker::FitToPanel() {
  const int height = panel_layout_.ContentHeight();
  if (is_open_ && GetView().GetAutoHeight() && GetView().GetHeight() != height) {
    GetView().SetHeight(height);
  }
  if (is_open_) RevealOpenedPart(GetView());
}

void CPicker::OpenPanel() {
  is_open_ = true;
  closed_height_ = GetView().GetHeight();
  ReportUnchecked(ItemAction::Refresh, kPickerPanelOpened);
  const auto* time = GetValueAs<EFI_TIME>();
  edited_ = time != nullptr ? *time : EFI_TIME{};
  ShowFields();
  ShowPanel(true);
  FitToPanel();
  InsertFocus(GetView(), FieldViews());
  FocusField(0);
}

void CPicker::ClosePanel() {
  if (!std::exchange(is_open_, false)) return;
  ShowPanel(false);
  GetView().SetHeight(closed_height_);
  GetApplication().SetFocus(&GetView());
  RemoveFocus(FieldViews());
  ReportUnchecked(ItemAction::Refresh, kPickerPanelClosed);
}

void CPicker::FocusField(size_t field) {
  for (CTextElement* text : fields_) {
    const bool is_focused = text == fields_[field];
    text->GetView().SetDrawShadow(is_focused);
    UpdateForeground(text->GetView(),
                     Looks()[is_focused ? Look::Focused : Look::Normal].foreground);
  }
  GetApplication().SetFocus(&fields_[field]->GetView());
}

void CPicker::Step(size_t field, int direction) {
  StepField(edited_, field, direction);
  ShowFields();
}

void CPicker::ShowFields() {
  for (size_t i = 0; i < kFieldCount; ++i) fields_[i]->SetText(FormatField(edited_, i));
}

void CPicker::Set() {
  SetValue(edited_);
  ReportUnchecked(ItemAction::Activate, edited_);
  ClosePanel();
}

// ---- Events

void CPicker::OnButtonReport(Role role, size_t field, ItemAction action) {
  if (action == ItemAction::Cancel && (role == Role::Set || role == Role::Cancel)) ClosePanel();
  if (action != ItemAction::Activate || !is_open_) return;
  switch (role) {
    case Role::Up: return Step(field, 1);
    case Role::Down: return Step(field, -1);
    case Role::Set: return Set();
    case Role::Cancel: ReportUnchecked(ItemAction::Activate); return ClosePanel();
  }
}

bool CPicker::OnKey(KeyAction action) {
  if (!is_open_) {
    if (action != KeyAction::Enter || !IsInteractive()) return CControl::OnKey(action);
    OpenPanel();
    return true;
  }
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down: return OnArrow(action);
    case KeyAction::Enter: Set(); return true;
    case KeyAction::Escape: ClosePanel(); return true;
    default: return false;
  }
}

bool CPicker::OnKeyEvent(const KeyEvent& event) {
  if (!is_open_ || !event.from_wheel) return CControl::OnKeyEvent(event);
  if (const std::optional<size_t> field = FieldUnderPointer()) {
    FocusField(*field);
    Step(*field, event.action == KeyAction::Up ? 1 : -1);
  }
  return true;
}

std::optional<size_t> CPicker::FieldUnderPointer() const {
  const gfx::Point pointer = GetApplication().GetPointerPosition();
  for (const Button& button : buttons_) {
    const bool steps = button.role == Role::Up || button.role == Role::Down;
    if (steps && button.widget->GetView().GetBounds().Contains(pointer)) return button.field;
  }
  for (size_t field = 0; field < kFieldCount; ++field) {
    if (fields_[field]->GetView().GetBounds().Contains(pointer)) return field;
  }
  return std::nullopt;
}

bool CPicker::OnArrow(KeyAction action) {
  const CView* focused = FindFocusTarget(FocusTarget::Current);
  if (focused == nullptr) return false;
  const std::array<CView*, kFieldCount> views = FieldViews();
  const auto field =
      static_cast<size_t>(std::find(views.begin(), views.end(), focused) - views.begin());
  CView* set = &GetButton(Role::Set).GetView();
  CView* cancel = &GetButton(Role::Cancel).GetView();
  if (focused == set || focused == cancel) {
    GetApplication().SetFocus(focused == set ? cancel : set);
  } else if (field == kFieldCount) {
    FocusField(0);  // A click on the panel has taken the focus from the fields.
  } else if (action == KeyAction::Up || action == KeyAction::Down) {
    Step(field, action == KeyAction::Up ? 1 : -1);
  } else {
    FocusField((field + (action == KeyAction::Right ? 1 : kFieldCount - 1)) % kFieldCount);
  }
  return true;
}

void CPicker::OnClick(const PointerEvent& /*event*/) {
  if (is_open_ || !IsInteractive()) return;
  GetApplication().SetFocus(&GetView());
  OpenPanel();
}

void CPicker::OnReleaseOutside(const PointerEvent& event) {
  if (!IsInteractive() || event.hit == nullptr) return;
  if (event.hit != &GetView() && !GetView().IsAncestorOf(*event.hit)) ClosePanel();
}

// ---- The two kinds

void CDatePicker::StepField(EFI_TIME& time, size_t field, int direction) const {
  const auto last_day = [&] { return uefi::DaysInMonth(time.Year, time.Month); };
  if (field == 0) StepWithin(time.Day, direction, 1, last_day());
  if (field == 1) StepWithin(time.Month, direction, 1, uefi::kMonthsPerYear);
  if (field == 2) StepWithin(time.Year, direction, kFirstYear, kLastYear);
  time.Day = static_cast<uint8_t>(std::min<int>(time.Day, last_day()));
}

String CDatePicker::FormatField(const EFI_TIME& time, size_t field) const {
  if (field == 2) return Format(u"%04d", time.Year);
  return Format(u" %02d ", field == 0 ? time.Day : time.Month);
}

void CTimePicker::StepField(EFI_TIME& time, size_t field, int direction) const {
  if (field == 0) return StepWithin(time.Hour, direction, 0, kLastHour);
  StepWithin(field == 1 ? time.Minute : time.Second, direction, 0, kLastMinute);
}

String CTimePicker::FormatField(const EFI_TIME& time, size_t field) const {
  if (field == 2) return Format(u"%02d", time.Second);
  return Format(u" %02d ", field == 0 ? time.Hour : time.Minute);
}

}  // namespace vorq::gui
