#include "gui/widgets/push_button.h"

#include "gui/core/text_element.h"
#include "gui/widgets/value_text.h"

namespace vorq::gui {
namespace {

// Below a text that has made the button grow.
constexpr int kGrownMargin = 4;

}  // namespace

void CPushButton::ApplyButtonAttribute(const AttrRecord& record) {
  CView& label = GetLabel().GetView();
  switch (record.Tag()) {
    case AttrTag::AutoHeight: label.SetAutoSize(false); return GetFace().SetAutoHeight(true);
    case AttrTag::LabelAutoHeight: label.SetAutoSize(false); return label.SetAutoHeight(true);
    case AttrTag::TextBackground: return SetTextBackground(record.Color());
    case AttrTag::ActivateOnFocus: activate_on_focus_ = record.Flag(); return;
    case AttrTag::ReportUnfocusable: report_unfocusable_ = record.Flag(); return;
    case AttrTag::ReportHover: report_hover_ = record.Flag(); return;
    default: return CFaceButton::ApplyButtonAttribute(record);
  }
}

void CPushButton::SetValue(Value value) {
  CFaceButton::SetValue(std::move(value));
  const std::optional<String> text = FormatValueText(GetValue(), GetValueType());
  if (!text) return;
  if (GetIconMode() == IconMode::Above) return ShowTextBelowIcon(*text);
  ShowText(*text);
  if (!IsIconBeside() && !GetFace().GetAutoSize()) GrowToText();
}

void CPushButton::GrowToText() {
  const int text_height = GetLabel().GetView().GetHeight();
  if (GetView().GetAutoHeight() && text_height > GetView().GetHeight()) {
    GetView().SetHeight(text_height + kGrownMargin);
  }
}

void CPushButton::RefreshLook() {
  CWidget::RefreshLook();
  const Look look = GetDimmableLook();
  ShowFace(look);
  UpdateForeground(GetLabel().GetView(), Looks()[look].foreground);
  if (IsIconBeside() || GetIconMode() == IconMode::Above) ShowIcon(look);
}

void CPushButton::Activate() {
  const ViewGuard guard(&GetView());
  ReportClick();
  RefreshLook();
}

void CPushButton::ReportClick() {
  ReportPointerLeft();
  if (HasItem() && (GetView().IsFocusable() || report_unfocusable_)) {
    ReportUnchecked(ItemAction::Activate);
  }
}

void CPushButton::ReportPointerLeft() {
  if (report_hover_) Report(ItemAction::HoverOut, kPointerLeft);
}

void CPushButton::OnClick(const PointerEvent& event) {
  if (!activate_on_focus_) Clickable::OnClick(event);
}

void CPushButton::OnPointerEnter(const PointerEvent& event) {
  if (!BeginHover(event)) return;
  CViewHandler::OnPointerEnter(event);
  if (report_hover_) Report(ItemAction::HoverIn, kPointerEntered);
}

void CPushButton::OnPointerLeave(const PointerEvent& event) {
  if (!EndHover(event)) return;
  CViewHandler::OnPointerLeave(event);
  ReportPointerLeft();
}

void CPushButton::OnFocusGained() {
  CWidget::OnFocusGained();
  if (!activate_on_focus_) {
    Report(ItemAction::FocusIn, kFocusGained);
  } else if (IsInteractive()) {
    Activate();
  }
  RefreshLook();
}

void CPushButton::OnFocusLost() {
  CWidget::OnFocusLost();
  SetHovered(false);
  ReportPointerLeft();
  Report(ItemAction::FocusOut, kFocusLost);
  RefreshLook();
}

}  // namespace vorq::gui
