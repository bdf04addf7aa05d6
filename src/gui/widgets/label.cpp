#include "gui/widgets/label.h"

#include <algorithm>

#include "gui/core/text_element.h"
#include "gui/widgets/value_text.h"

namespace vorq::gui {
namespace {

constexpr int kClickLabelRightMargin = 10;

}  // namespace

CLabel::CLabel(CView& parent) : CControl(parent), text_(AddText(GetContentView())) {
  text_.Style().vertical_align = VerticalAlign::Top;
  text_.GetView().SetAutoHeight(true);
  text_.GetView().SetWidth(kInitialTextWidth);
  Stretch(text_.GetView());
}

CView* CLabel::GetContent() { return &text_.GetView(); }

void CLabel::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == AttrTag::LabelHAlign) {
      text_.Style().horizontal_align = HorizontalAlign{record.Byte()};
    } else if (record.Tag() == AttrTag::LabelVAlign) {
      text_.Style().vertical_align = VerticalAlign{record.Byte()};
    } else if (record.Tag() == AttrTag::MinHeight) {
      min_height_ = record.Int();
    }
  }
  CView& text = text_.GetView();
  ApplyFont(text_);
  UpdateBackground(text, Looks()[Look::Normal].background);
  AdoptBackground();
  text.SetAutoHeight(GetView().GetAutoHeight());
  text.SetAutoWidth(GetView().GetAutoWidth());
  if (!text.GetAutoHeight()) min_height_ = GetView().GetHeight();
}

void CLabel::SetValue(Value value) {
  CControl::SetValue(std::move(value));
  if (const std::optional<String> text = FormatValueText(GetValue(), GetValueType())) {
    // FitTo applies the least height to a text that sizes itself.
    if (min_height_ != 0 && !text_.GetView().GetAutoHeight()) GetView().SetHeight(min_height_);
    text_.SetText(*text);
  }
  FitTo(text_, min_height_);
  // A text that sizes itself has no room of its own to be centred in.
  CView& text = text_.GetView();
  if (text.GetAutoHeight() && text_.Style().vertical_align == VerticalAlign::Centre) {
    text.SetY(std::max(min_height_ - text.GetHeight(), 0) / 2);
  }
}

void CLabel::RefreshLook() {
  const Look look = GetUnselectedLook();
  UpdateForeground(text_.GetView(), Looks()[look].foreground);
  ShowBackground(look);
}

void CLabel::OnClick(const PointerEvent& /*event*/) {
  if (!IsInteractive()) return;
  RefreshLook();
  ReportUnchecked(ItemAction::LabelClick);
}

CClickLabel::CClickLabel(CView& parent, int width) : CLabel(parent) {
  GetView().SetSize(width, 0);
  GetView().SetFocusable(true);
  GetLabel().Style().word_wrap = false;
  GetLabel().Style().width_reduction = kClickLabelRightMargin;
  GetLabel().GetView().SetForegroundColor(gfx::kWhite);
}

void CClickLabel::SetClickDelegate(CClickAdapter delegate, int parameter) {
  delegate_ = std::move(delegate);
  delegate_parameter_ = parameter;
}

void CClickLabel::SetHighlighted(bool highlighted) {
  SetFocused(highlighted);
  RefreshLook();
}

void CClickLabel::Activate() {
  const ViewGuard guard(&GetView());
  if (delegate_) delegate_(delegate_parameter_);
}

void CClickLabel::ApplyAttributes(AttrList attributes) {
  CLabel::ApplyAttributes(attributes);
  CView& text = GetLabel().GetView();
  text.SetAutoHeight(true);
  if (const CView* parent = GetView().GetParent()) text.SetWidth(parent->GetWidth());
}

CLinkLabel::CLinkLabel(CView& parent) : CClickLabel(parent, parent.GetWidth()) {
  SetClickDelegate([this](int /*parameter*/) { Report(ItemAction::Activate); }, 0);
}

bool CLinkLabel::OnKey(KeyAction action) {
  if (action == KeyAction::Tab) return false;
  if (action != KeyAction::Enter) return CClickLabel::OnKey(action);
  if (IsInteractive()) Activate();
  return true;
}

}  // namespace vorq::gui
