#include "screens/tools/date_time_dialog.h"

#include <algorithm>

#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "strings/tools.h"
#include "uefi/calendar.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { Month, Day, Year, Hour, Minute, Second, Caption, Separator };

constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr uint16_t kLowestTypedYear = 1970;
constexpr uint16_t kHighestTypedYear = 2999;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinute = 59;

constexpr DialogFrame kFrame = {
    .picture = pictures::kDialogClock, .title = strings::kDateTimeTitle, .top = 216, .height = 351};
constexpr int kDateTop = 340;
constexpr int kTimeTop = 428;
constexpr int kFieldWidth = 70;
constexpr int kFieldHeight = 46;
constexpr int kSeparatorWidth = 22;
constexpr int kCaptionHeight = 22;

struct Field {
  Id id;
  StringId caption;
  StringId separator;  // What follows it.
  int x;
  int y;
};

constexpr Field kFields[] = {
    {Id::Month, strings::kMonthCaption, strings::kDateSeparator, 370, kDateTop},
    {Id::Day, strings::kDayCaption, strings::kDateSeparator, 462, kDateTop},
    {Id::Year, strings::kYearCaption, kNoString, 554, kDateTop},
    {Id::Hour, strings::kHourCaption, strings::kTimeSeparator, 370, kTimeTop},
    {Id::Minute, strings::kMinuteCaption, strings::kTimeSeparator, 462, kTimeTop},
    {Id::Second, strings::kSecondCaption, kNoString, 554, kTimeTop},
};

struct DateTimeDialog {
  explicit DateTimeDialog(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page;
  EFI_TIME time{};
  bool live = true;
};

uint64_t PartOf(const EFI_TIME& time, Id field) {
  switch (field) {
    case Id::Month: return time.Month;
    case Id::Day: return time.Day;
    case Id::Year: return time.Year;
    case Id::Hour: return time.Hour;
    case Id::Minute: return time.Minute;
    default: return time.Second;
  }
}

uint8_t LastDay(const EFI_TIME& time) { return uefi::DaysInMonth(time.Year, time.Month); }

// The edit box keeps its entries within this.
gui::NumberDescriptor RangeOf(const EFI_TIME& time, Id field) {
  switch (field) {
    case Id::Month: return {1, uefi::kMonthsPerYear, 1};
    case Id::Day: return {1, LastDay(time), 1};
    case Id::Year: return {kLowestTypedYear, kHighestTypedYear, 1};
    case Id::Hour: return {0, kLastHour, 1};
    default: return {0, kLastMinute, 1};
  }
}

void OnDateTimeFieldEdit(DateTimeDialog& dialog, Id field, uint64_t number) {
  EFI_TIME& time = dialog.time;
  switch (field) {
    case Id::Month: time.Month = number; break;
    case Id::Day: time.Day = number; break;
    case Id::Year: time.Year = std::clamp<uint64_t>(number, kFirstYear, kLastYear); break;
    case Id::Hour: time.Hour = number; break;
    case Id::Minute: time.Minute = number; break;
    default: time.Second = number;
  }
  time.Day = std::min(time.Day, LastDay(time));
  // The box shows what was typed, also when the year was limited to what it had been.
  (*dialog.page)[field].shown_value = {};
  UpdateItemTree(dialog.session, *dialog.page);
}

void OnDateTimeTick(DateTimeDialog& dialog) {
  if (!dialog.live) return;
  dialog.time = uefi::GetTime().ValueOr(dialog.time);
  UpdateItemTree(dialog.session, *dialog.page);
}

void OnDateTimeSave(DateTimeDialog& dialog) {
  FinishPendingEdit();
  if (Failed(uefi::RuntimeServices().SetTime(&dialog.time))) {
    ShowMessageBoxIds(dialog.session, strings::kErrorTitle, strings::kClockNotSet);
    return;
  }
  ShowCurrentScreen(dialog.session);
}

constexpr PageTableRow kRows[] = {
    {Part::Message, Part::Root, Label, strings::kDateTimeHelp},
    {Id::Month, Part::Root, EditBox},
    {Id::Day, Part::Root, EditBox},
    {Id::Year, Part::Root, EditBox},
    {Id::Hour, Part::Root, EditBox},
    {Id::Minute, Part::Root, EditBox},
    {Id::Second, Part::Root, EditBox},
    {Part::Ok, Part::Root, PushButton, strings::kDateTimeSave},
    {Part::Cancel, Part::Root, PushButton, strings::kDateTimeCancel},
};
constexpr LayoutRow kLayout[] = {{Part::Message, {Sized(kDialogWidth, 48)}}};

void LayOutField(PageItemNode& page, const Field& field) {
  AddStyles(page[field.id], {Box(field.x, field.y, kFieldWidth, kFieldHeight),
                             theme::kEditBox,
                             {FontSize, theme::kTitleSize},
                             {AutoCommit, true}});
  AddStyles(AppendChildItem(page, Id::Caption, Label, field.caption),
            {Box(field.x + 3, field.y - kCaptionHeight, kFieldWidth + kSeparatorWidth - 3,
                 kCaptionHeight),
             theme::kCaptionText, theme::kMiddle});
  if (field.separator == kNoString) return;
  AddStyles(AppendChildItem(page, Id::Separator, Label, field.separator),
            {Box(field.x + kFieldWidth, field.y, kSeparatorWidth, kFieldHeight), theme::kTitleText,
             theme::kCentred});
}

void BindField(DateTimeDialog& dialog, PageItemNode& node, Id field) {
  node.value_type = gui::ValueType::I16;
  OwnItem& item = node.Own();
  item.descriptor = [&dialog, field] { return RangeOf(dialog.time, field); };
  item.value = [&dialog, field] { return PartOf(dialog.time, field); };
  item.on_edit_begin = [&dialog] { dialog.live = false; };
  item.on_activate = [&dialog, field](const gui::Value& number) {
    OnDateTimeFieldEdit(dialog, field, NumberOf(number));
  };
}

NodeRef BuildDateTimeDialog(DateTimeDialog& dialog) {
  NodeRef page = BuildDialog(dialog.session, kFrame, kRows, kLayout);
  for (const Field& field : kFields) {
    LayOutField(*page, field);
    BindField(dialog, (*page)[field.id], field.id);
  }
  (*page)[Part::Ok].Own().on_activate = [&dialog](const gui::Value&) { OnDateTimeSave(dialog); };
  (*page)[Part::Cancel].Own().on_activate = [&dialog](const gui::Value&) {
    ShowCurrentScreen(dialog.session);
  };
  page->Own().on_refresh = [&dialog] { OnDateTimeTick(dialog); };
  return page;
}

}  // namespace

void OpenDateTimeDialog(Session& session) {
  // A clock that cannot be read is the one that most needs setting.
  constexpr EFI_TIME kFirstDay = {.Year = kFirstYear, .Month = 1, .Day = 1};
  DateTimeDialog& dialog = session.Part<DateTimeDialog>();
  dialog.page = BuildDateTimeDialog(dialog);
  dialog.time = uefi::GetTime().ValueOr(kFirstDay);
  dialog.live = true;
  ShowDialog(session, *dialog.page);
}

}  // namespace vorq::screens
