#include "gui/widgets/combo_box.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/text_element.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/option_text.h"
#include "gui/widgets/push_button.h"

namespace vorq::gui {
namespace {

// Between the box and its list, in design pixels.
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;
// The button lies this many of the view's margins from the right edge, and the text twice as many.
constexpr int kButtonMargins = 3;

CView* HandlerViewAbove(const CView* view) {
  CView* above = view != nullptr ? view->GetParent() : nullptr;
  while (above != nullptr && above->GetHandler() == nullptr) above = above->GetParent();
  return above;
}

}  // namespace

CComboBox::CComboBox(CView& parent)
    : CControl(parent),
      value_label_(AddText(GetContentView())),
      drop_button_(Create<CPushButton>(GetContentView())),
      popup_(Create<CListBox>(GetView())) {
  GetContentView().SetClipChildren(false);
  GetDecoration().outline_color = gfx::kWhite;
  GetView().SetDrawBody(true);
  ShowFrame();

  value_label_.Style().multi_line = false;
  value_label_.Style().word_wrap = false;
  value_label_.GetView().SetAutoHeight(true);
  value_label_.GetView().SetWidth(kInitialTextWidth);
  Stretch(value_label_.GetView());

  drop_button_.SetEngineCallback([this](ItemReport& report) { OnButtonReport(report); },
                                 ReportTo::Owner);
  popup_.SetEngineCallback([this](ItemReport& report) { OnPopupReport(report); }, ReportTo::Owner);
  ShowPopup(false);
}

CComboBox::~CComboBox() {
  if (is_open_) SetTransitionIdle(true);
}

CView* CComboBox::GetContent() { return &value_label_.GetView(); }

// ---- Attributes

void CComboBox::ApplyAttributes(AttrList attributes) {
  DropTint();
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) ApplyComboAttribute(record);
  for (const Look look : {Look::Normal, Look::Focused, Look::Hover}) {
    drop_button_.Looks()[look].image = Looks()[look].image;
  }
  popup_.SetFontFile(GetFontFile());
  popup_.SetFontSize(GetFontSize());
  popup_.Looks()[Look::Disabled].foreground = Looks()[Look::Disabled].foreground;
  ApplyFont(value_label_);
  UpdateBackground(value_label_.GetView(), Looks()[Look::Normal].background);
  PlaceParts();
}

void CComboBox::ApplyComboAttribute(const AttrRecord& record) {
  TextStyle& style = value_label_.Style();
  switch (record.Tag()) {
    case AttrTag::LabelHAlign: style.vertical_align = VerticalAlign{record.Byte()}; return;
    case AttrTag::LabelRightMargin: style.width_reduction = record.Int(); return;
    case AttrTag::LabelX: return value_label_.GetView().SetX(record.Int());
    case AttrTag::PlaceAbove: place_above_ = record.Flag(); return;
    case AttrTag::DropButtonWidth: return drop_button_.GetView().SetWidth(record.Int());
    case AttrTag::DropButtonHeight: return drop_button_.GetView().SetHeight(record.Int());
    case AttrTag::MinHeight:
    case AttrTag::BodyNormal:
    case AttrTag::OutlineNormal: return popup_.ApplyAttributes({&record, 1});
    default: return popup_.ApplyRowColor(record);
  }
}

void CComboBox::PlaceParts() {
  const CView& view = GetView();
  CView& button = drop_button_.GetView();
  const int margin = kButtonMargins * view.GetMarginX();
  value_label_.GetView().SetWidth(view.GetWidth() - 2 * margin - button.GetWidth());
  button.SetPosition(view.GetWidth() - margin - button.GetWidth(),
                     (view.GetHeight() - button.GetHeight()) / 2 - view.GetMarginY());
  popup_.GetView().SetWidth(view.GetWidth());
}

// ---- The value

void CComboBox::SetDisplayFormat(DisplayFormat format) {
  CControl::SetDisplayFormat(format);
  popup_.SetDisplayFormat(format);
}

void CComboBox::SetDescriptor(Descriptor descriptor) {
  popup_.SetDescriptor(descriptor);
  CControl::SetDescriptor(std::move(descriptor));
}

void CComboBox::SetValueType(ValueType type) {
  CControl::SetValueType(type);
  popup_.SetValueType(type);
}

void CComboBox::SetValue(Value value) {
  popup_.SetValue(value);
  CControl::SetValue(std::move(value));
  const auto* number = GetValueType() == ValueType::OneOf ? GetValueAs<uint64_t>() : nullptr;
  const size_t index = number != nullptr ? static_cast<uint16_t>(*number) : 0;
  const auto* list = GetDescriptorAs<OptionListDescriptor>();
  if (list != nullptr && index < list->options.size()) ShowOption(*list, list->options[index]);
}

void CComboBox::ShowOption(const OptionListDescriptor& list, const String& option) {
  using enum Look;
  DropTint();
  String text = list.title.value_or(option);
  const std::optional<StyledOption> status = FindHiddenThirdOption(list);
  is_styled_ = GetValueType() == ValueType::OneOf && status && status->is_styled;
  if (is_styled_) {
    text = status->text;
    Tint({Normal, Focused, Hover}, &LookStyle::foreground, status->color);
  } else if (const std::optional<ColoredOption> colored = ParseOptionTextColors(option)) {
    text = colored->text;
    Tint({Normal, Focused, Hover, HoverFocused}, &LookStyle::foreground, colored->foreground);
    Tint({Normal, Focused, HoverFocused}, &LookStyle::body, colored->background);
  }
  value_label_.SetText(text);
  ShowFrame();
  RefreshLook();
}

// ---- The look

void CComboBox::Tint(std::initializer_list<Look> looks, gfx::Color LookStyle::*part,
                     gfx::Color color) {
  if (!untinted_looks_) untinted_looks_ = Looks();
  for (const Look look : looks) Looks()[look].*part = color;
}

void CComboBox::DropTint() {
  if (untinted_looks_) Looks() = *std::exchange(untinted_looks_, std::nullopt);
}

void CComboBox::ShowFrame() {
  GetView().SetDrawShadow(!is_styled_);
  GetView().SetDrawOutline(!is_styled_);
  drop_button_.SetState(is_styled_ ? WidgetState::Hidden : GetState());
}

void CComboBox::SetState(WidgetState state) {
  if (state != WidgetState::Normal) Close();
  CControl::SetState(state);
  ShowFrame();
}

// A look for which the text has no colour is passed over.
void CComboBox::RefreshLook() {
  const auto has_color = [this](Look look) { return Looks()[look].foreground != 0; };
  Look look = Look::Normal;
  if (GetState() == WidgetState::Disabled && has_color(Look::Disabled)) {
    look = Look::Disabled;
  } else if (IsHovered() && has_color(Look::Hover)) {
    look = IsFocused() ? Look::HoverFocused : Look::Hover;
  } else if (IsFocused() && has_color(Look::Focused)) {
    look = Look::Focused;
  }
  const Look text_look = look == Look::HoverFocused && !has_color(look) ? Look::Hover : look;
  UpdateForeground(value_label_.GetView(), Looks()[text_look].foreground);
  const LookStyle& style = Looks()[look];
  ShowDecoration(style.outline != 0 ? style.outline : GetDecoration().outline_color,
                 style.body != 0 ? style.body : GetDecoration().body_color);
}

// ---- The list

void CComboBox::ShowPopup(bool shown) {
  CView& popup = popup_.GetView();
  popup.SetVisible(shown);
  popup.SetFocusable(shown);
  popup.SetHitTarget(shown);
  if (shown) {
    popup.BringToFront();
  } else {
    popup.SendToBack();
  }
}

// The box lies in a row, and that in the container that the list should not leave.
int CComboBox::PopupY() const {
  const int below = GetView().GetHeight() + ScaledY(kGapBelow);
  const int height = popup_.GetView().GetHeight();
  const CView* container = HandlerViewAbove(HandlerViewAbove(&GetView()));
  const bool overflows = container != nullptr &&
                         GetView().GetAbsoluteY() + below + height > container->GetBounds().bottom;
  if (!place_above_ || !overflows) return below;
  // With room on neither side, it covers the box rather than lose its first rows.
  return std::max(-height - ScaledY(kGapAbove),
                  container->GetBounds().top - GetView().GetAbsoluteY());
}

void CComboBox::Open() {
  popup_.GetView().SetPosition(0, PopupY());
  ShowPopup(true);
  popup_.HighlightSelection();
  // The list is drawn with its row, so that has to lie above the rows after it.
  if (CWidget* row = WidgetOf(HandlerViewAbove(&GetView()))) row->GetView().BringToFront();
  GetView().BringToFront();
  RevealOpenedPart(popup_.GetView());
  is_open_ = true;
  SetTransitionIdle(false);
}

void CComboBox::Close() {
  if (!std::exchange(is_open_, false)) return;
  const ViewGuard guard(&GetView());
  ShowPopup(false);
  popup_.HighlightSelection();  // Plus and Minus go on from there.
  CView* parent = GetView().GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->ReorderChildren(*parent);
  }
  GetView().PostNotification(NotifyCode::RestoreChildOrder);
  GetView().PostNotification(NotifyCode::RepaintRequest);
  SetTransitionIdle(true);
}

void CComboBox::OnButtonReport(const ItemReport& report) {
  if (report.action != ItemAction::Activate) return;
  if (is_open_) return Close();
  GetApplication().SetFocus(&GetView());
  Open();
}

void CComboBox::OnPopupReport(const ItemReport& report) {
  if (report.action != ItemAction::Activate && report.action != ItemAction::Cancel) return;
  Close();
  if (report.action == ItemAction::Activate) ReportUnchecked(report.action, report.parameter);
}

// ---- Events

void CComboBox::OnReleaseOutside(const PointerEvent& event) {
  if (event.hit == nullptr || event.hit == &drop_button_.GetView()) return;
  if (event.hit->GetParent() != popup_.GetContent()) Close();
}

void CComboBox::OnClick(const PointerEvent& /*event*/) {
  if (!IsInteractive()) return;
  RefreshLook();
  if (is_open_) return Close();
  Open();
}

bool CComboBox::OnKey(KeyAction action) {
  if (is_open_) {
    if (action != KeyAction::Left && action != KeyAction::Right) return popup_.OnKey(action);
    Close();
    return true;
  }
  if (!IsInteractive()) return CControl::OnKey(action);
  if (action == KeyAction::Plus || action == KeyAction::Minus) return popup_.OnKey(action);
  if (action != KeyAction::Enter) return CControl::OnKey(action);
  Open();
  return true;
}

void CComboBox::OnFocusLost() {
  CControl::OnFocusLost();
  Close();
}

}  // namespace vorq::gui
