#include "gui/widgets/clock.h"

#include "gui/core/text_element.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/value_text.h"
#include "uefi/calendar.h"
#include "uefi/firmware.h"

namespace vorq::gui {
namespace {

// In design pixels.
constexpr int kTimeTextSize = 32;
constexpr int kLineTextSize = 12;
constexpr gfx::Size kLineSize{70, 15};
constexpr gfx::Size kTimeSize{82, 36};
constexpr int kDateDrop = 4;
constexpr int kTimeLift = 2;
constexpr int kButtonX = 152;
constexpr int kButtonSide = 18;

constexpr StringView kDatePlaceholder = u"20130101";
constexpr StringView kWeekdayNames[uefi::kDaysPerWeek] = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// The clock is read ten times a second, and most of the time nothing needs to be drawn.
void UpdateText(CTextElement& element, StringView text) {
  if (element.GetText() != text) element.SetText(text);
}

// The look whose icon the tag puts on the button.
std::optional<Look> IconLookOf(AttrTag tag) {
  using enum AttrTag;
  if (tag == IconPackage || tag == IconId) return Look::Normal;
  if (tag == IconPackageFocused || tag == IconIdFocused) return Look::Focused;
  if (tag == IconPackageDisabled || tag == IconIdDisabled) return Look::Hover;
  return std::nullopt;
}

void Place(CTextElement& element, gfx::Size size, int x, int middle_y) {
  CView& view = element.GetView();
  view.SetSize(ScaledX(size.width), ScaledY(size.height));
  view.SetPosition(x, middle_y - view.GetHeight() / 2);
}

}  // namespace

CClock::CClock(CView& parent)
    : Clickable(parent),
      time_(AddText(GetContentView(), kTimeTextSize, gfx::kWhite)),
      date_(AddText(GetContentView(), kLineTextSize, gfx::kWhite)),
      weekday_(AddText(GetContentView(), kLineTextSize, gfx::kWhite)),
      button_(Create<CPushButton>(GetContentView())) {
  GetView().SetFocusable(true);
  button_.GetView().SetSize(ScaledX(kButtonSide), ScaledY(kButtonSide));
  button_.GetView().SetX(ScaledX(kButtonX));
  button_.SetEngineCallback([this](ItemReport& report) { OnButtonReport(report); },
                            ReportTo::Owner);
  timer_.Start(1, [this] { OnTick(); });
}

CView* CClock::GetContent() { return &date_.GetView(); }

void CClock::ApplyAttributes(AttrList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) ShowButtonIcon(record.Tag());
  for (CTextElement* text : {&time_, &date_, &weekday_}) {
    if (GetFontFile()) text->Style().font_file = GetFontFile();
  }
  PlaceTexts();
  OnTick();
  date_.SetText(kDatePlaceholder);
}

void CClock::ShowButtonIcon(AttrTag tag) {
  const std::optional<Look> look = IconLookOf(tag);
  if (!look) return;
  if (const auto icon = Looks()[*look].icon.Get()) button_.GetView().ShowImage(*icon);
}

void CClock::PlaceTexts() {
  const int height = GetView().GetHeight();
  Place(date_, kLineSize, 0, height / 4 + ScaledY(kDateDrop));
  Place(weekday_, kLineSize, 0, height / 4 + height / 2);
  Place(time_, kTimeSize, ScaledX(kLineSize.width), height / 2 - ScaledY(kTimeLift));
}

void CClock::OnTick() {
  const Result<EFI_TIME> now = uefi::GetTime();
  if (!now) return;
  UpdateText(date_, FormatValueText(*now, ValueType::Date).value_or(String()));
  UpdateText(time_, FormatTimeText(*now, false));
  UpdateText(weekday_, kWeekdayNames[uefi::DayOfWeek(*now)]);
}

void CClock::SetState(WidgetState state) {
  CWidget::SetState(state);
  button_.SetState(state);
}

void CClock::RefreshLook() {
  const Look look = IsHovered() ? Look::Hover : IsFocused() ? Look::Focused : Look::Normal;
  for (CTextElement* text : {&time_, &date_, &weekday_}) {
    UpdateForeground(text->GetView(), Looks()[look].foreground);
  }
}

void CClock::OnButtonReport(const ItemReport& report) {
  if (report.action != ItemAction::HoverIn && report.action != ItemAction::HoverOut) Activate();
}

void CClock::OnPointerEnter(const PointerEvent& event) {
  if (BeginHover(event)) CViewHandler::OnPointerEnter(event);
}

void CClock::OnPointerLeave(const PointerEvent& event) {
  if (EndHover(event)) CViewHandler::OnPointerLeave(event);
}

}  // namespace vorq::gui
