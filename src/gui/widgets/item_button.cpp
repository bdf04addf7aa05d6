#include "gui/widgets/item_button.h"

#include "gui/core/text_element.h"
#include "gui/widgets/value_text.h"
#include "uefi/abi/console.h"

namespace vorq::gui {
namespace {

constexpr int kTrailingZoneWidth = 23;
constexpr int kSecondaryIconSide = 10;
constexpr int kSecondaryIconMargin = 5;
// How far the secondary icon's zone reaches above and below the middle.
constexpr int kSecondaryZoneAbove = 5;
constexpr int kSecondaryZoneBelow = 10;
constexpr uint8_t kSelectedFaceAlpha = 100;

// A zone's right and bottom edges belong to it, and its left and top edges do not.
bool IsInZone(const gfx::Rect& zone, const PointerEvent& event) {
  return zone.Translated(1, 1).Contains(gfx::Point{event.x, event.y});
}

}  // namespace

CItemButton::CItemButton(CView& parent)
    : CFaceButton(parent), secondary_icon_(GetContentView().AddChild()) {}

void CItemButton::ApplyButtonAttribute(const AttrRecord& record) {
  switch (record.Tag()) {
    case AttrTag::AutoHeight: return GetLabel().GetView().SetAutoHeight(record.Flag());
    case AttrTag::SecondaryIconId: secondary_id_ = record.ImageId(); return;
    case AttrTag::SecondaryIconInZoneId:
      secondary_in_zone_id_ = record.ImageId();
      return secondary_icon_.SetSize(kSecondaryIconSide, kSecondaryIconSide);
    default: return CFaceButton::ApplyButtonAttribute(record);
  }
}

void CItemButton::SetValue(Value value) {
  CFaceButton::SetValue(std::move(value));
  const std::optional<String> text = FormatValueText(GetValue(), GetValueType());
  if (!text) return;
  ShowText(*text);
  const CView& content = GetContentView();
  secondary_icon_.SetPosition(
      content.GetWidth() - kSecondaryIconMargin - secondary_icon_.GetWidth(),
      content.GetHeight() / 2 - secondary_icon_.GetHeight() / 2);
}

void CItemButton::RefreshLook() {
  const Look look = GetLook();
  ShowFace(look);
  if (look == Look::Selected) GetFace().SetAlpha(kSelectedFaceAlpha);
  UpdateForeground(GetLabel().GetView(),
                   Looks()[look == Look::Selected ? Look::Focused : look].foreground);
  if (IsIconBeside()) ShowIcon(look == Look::HoverFocused ? Look::Hover : look);
  if (look != Look::Disabled) ShowSecondaryIcon();
}

void CItemButton::ShowSecondaryIcon() {
  if (secondary_id_ == 0 || secondary_in_zone_id_ == 0) return;
  if (!IsHovered()) return secondary_icon_.SetDrawBackgroundImage(false);
  secondary_icon_.ShowImage({Looks()[Look::Hover].icon.packaged.package,
                             pointer_in_zone_ ? secondary_in_zone_id_ : secondary_id_});
}

bool CItemButton::IsInTrailingZone(const PointerEvent& event) const {
  const int width = GetContentView().GetWidth();
  return IsInZone({width - kTrailingZoneWidth, 0, width, GetContentView().GetHeight()}, event);
}

bool CItemButton::IsInSecondaryZone(const PointerEvent& event) const {
  const int right = GetContentView().GetWidth() - kSecondaryIconMargin;
  const int middle = GetContentView().GetHeight() / 2;
  return IsInZone({right - kSecondaryIconSide, middle - kSecondaryZoneAbove, right,
                   middle + kSecondaryZoneBelow},
                  event);
}

void CItemButton::ReportAlternateActivate() { Report(ItemAction::Activate, kAlternateActivation); }

void CItemButton::Activate() {
  const ViewGuard guard(&GetView());
  ReportAlternateActivate();
  RefreshLook();
}

void CItemButton::OnClick(const PointerEvent& event) {
  if (IsInteractive() && IsInTrailingZone(event)) Report(ItemAction::Activate, kTrailingActivation);
}

void CItemButton::OnMiddleButton(const PointerEvent& event) {
  if (!IsInteractive()) return;
  if (!IsInTrailingZone(event)) ReportAlternateActivate();
  RefreshLook();
}

void CItemButton::OnPointerEnter(const PointerEvent& event) {
  if (!IsInteractive()) return;
  const bool in_zone = IsInSecondaryZone(event);
  if (std::exchange(pointer_in_zone_, in_zone) == in_zone && IsHovered()) return;
  CWidget::OnPointerEnter(event);
  RefreshLook();
  CViewHandler::OnPointerEnter(event);
}

void CItemButton::OnPointerLeave(const PointerEvent& event) {
  pointer_in_zone_ = false;
  if (EndHover(event)) CViewHandler::OnPointerLeave(event);
}

bool CItemButton::OnKeyEvent(const KeyEvent& event) {
  if (event.action == KeyAction::Enter) return true;
  // F4 and Delete belong to the button in every state, so that they never reach the page's hot
  // keys; only a button in its normal state acts on them.
  switch (event.record.scan_code) {
    case SCAN_F4:
      if (IsInteractive()) ReportAlternateActivate();
      return true;
    case SCAN_DELETE:
      if (IsInteractive()) Report(ItemAction::Activate, kTrailingActivation);
      return true;
    default: return CFaceButton::OnKeyEvent(event);
  }
}

void CItemButton::OnFocusLost() {
  pointer_in_zone_ = false;
  CFaceButton::OnFocusLost();
}

}  // namespace vorq::gui
