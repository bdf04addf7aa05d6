// The pickers and the clock.
#include "control_fixture.h"
#include "fake/clock.h"
#include "gui/widgets/clock.h"
#include "gui/widgets/picker.h"
#include "gui/widgets/value_text.h"
#include "uefi/calendar.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

// Edits dates and times through the pickers and watches the clock pass midnight. Moment builds the
// times that go in, and the results are mostly compared as formatted text. OpenPicker fills and
// focuses a picker and opens it with Enter; Edit goes on from there with arrow keys, confirms with
// a second Enter and removes the picker, so that the next case starts afresh.
EFI_TIME Moment(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0, uint8_t minute = 0,
                uint8_t second = 0) {
  EFI_TIME time{};
  std::tie(time.Year, time.Month, time.Day) = std::tuple(year, month, day);
  std::tie(time.Hour, time.Minute, time.Second) = std::tuple(hour, minute, second);
  return time;
}

class PickerTest : public ControlTest {
 protected:
  template <typename Picker>
  Picker& OpenPicker(ValueType type, const EFI_TIME& time) {
    auto& picker = AddAt<Picker>({100, 100, 340, 130}, {{AttrTag::AutoHeight, true},
                                                        {AttrTag::PickerFieldWidth, 60},
                                                        {AttrTag::PickerFieldHeight, 30},
                                                        {AttrTag::MarginX, 10},
                                                        {AttrTag::GapX, 10}});
    Fill(picker, type, time);
    Focus(picker);
    Type(u"\r");
    return picker;
  }

  // `arrows` is spelt with <, >, ^ and v. Answers what Enter reports.
  template <typename Picker>
  std::string Edit(ValueType type, const EFI_TIME& time, std::string_view arrows) {
    auto& picker = OpenPicker<Picker>(type, time);
    constexpr uint16_t kKeys[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN};
    // The position in "<>^v" picks the key from kKeys, so the two must keep the same order: > is
    // at 1, which is SCAN_RIGHT.
    for (const char arrow : arrows) Press(kKeys[std::string_view("<>^v").find(arrow)]);
    Type(u"\r");
    Page().RemoveChild(picker.GetView());
    // Needs an Activate report that carries a time; without one, at(0) throws.
    return Narrow(*FormatValueText(TakeActivations<EFI_TIME>().at(0), type));
  }
};

TEST_F(PickerTest, TheFieldsWrapAndTheDayKeepsToItsMonth) {
  struct Case {
    EFI_TIME date;
    std::string_view arrows;
    std::string_view result;
  };
  // The fields run day, month, year, starting on the day. Going left from the day wraps to the
  // year. 2000 has a February 29 and 2100 has not, so there the day wraps from 28 to 1. A new
  // month or year cuts the day down to fit: January 31 becomes February 28. The year wraps from
  // 1990 down to 2100.
  const Case cases[] = {
      {Moment(2000, 2, 28), "^", "02/29/2000"},  {Moment(2100, 2, 28), "^", "02/01/2100"},
      {Moment(2023, 4, 1), "v", "04/30/2023"},   {Moment(2023, 1, 31), ">^", "02/28/2023"},
      {Moment(2024, 2, 29), "<^", "02/28/2025"}, {Moment(1990, 1, 1), ">v>v", "12/01/2100"},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(Edit<CDatePicker>(ValueType::Date, entry.date, entry.arrows), entry.result);
  }
  // Each field wraps by itself without a carry: 23 goes to 00, 59 to 00, and the second from 00
  // down to 59.
  EXPECT_EQ(Edit<CTimePicker>(ValueType::Time, Moment(2024, 1, 1, 23, 59, 0), "^>^>v"), "00:00:59");
}

TEST_F(PickerTest, ThePanelIsWorkedWithThePointerAndLeftWithoutAValue) {
  auto& picker = OpenPicker<CDatePicker>(ValueType::Date, Moment(2024, 3, 7));
  const gfx::Point month = CentreOf(picker.GetField(1).GetView());
  EXPECT_EQ(picker.GetView().GetHeight(), 120);
  // The field is 30 high, so 30 above its centre is the button that steps up, from 03 to 04.
  Click({month.x, month.y - 30});
  EXPECT_EQ(picker.GetField(1).GetText(), u" 04 ");
  Click({700, 600});
  EXPECT_FALSE(picker.IsOpen());
  EXPECT_TRUE(picker.IsFocused());
  EXPECT_LT(picker.GetView().GetHeight(), 40);
  // The stepped month is given up with the panel: the old date is back, and no Activate was sent.
  EXPECT_EQ(TextOf(picker), "03/07/2024");
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Refresh, ItemAction::Refresh));
}

// The wheel acts on what the pointer is over: a field, or one of its step buttons. Elsewhere it
// changes nothing, not even the field that has the focus.
TEST_F(PickerTest, TheWheelStepsOnlyTheFieldUnderThePointer) {
  auto& picker = OpenPicker<CTimePicker>(ValueType::Time, Moment(2024, 1, 1, 9, 30, 0));
  const gfx::Point minute = CentreOf(picker.GetField(1).GetView());
  const gfx::Point second = CentreOf(picker.GetField(2).GetView());
  Click(minute, PointerButtonCode::WheelUp);
  // 40 below the centre is outside the field of 30 but on its lower step button. The second goes
  // from 00 to 59, and the minute stays at 31.
  Click({second.x, second.y + 40}, PointerButtonCode::WheelDown);
  Click({700, 600}, PointerButtonCode::WheelDown);
  Click({minute.x - 200, minute.y}, PointerButtonCode::WheelUp);
  // Turning the wheel outside leaves the panel open, unlike a click there.
  EXPECT_TRUE(picker.IsOpen());
  EXPECT_EQ(picker.GetField(0).GetText(), u" 09 ");
  Type(u"\r");
  EXPECT_EQ(Narrow(*FormatValueText(TakeActivations<EFI_TIME>().at(0), ValueType::Time)),
            "09:31:59");
}

class ClockTest : public ControlTest {
 protected:
  ClockTest() : ControlTest({1024, 600}) {}
};

TEST_F(ClockTest, ItFollowsTheRealTimeClockAndFitsALowScreen) {
  const EFI_TIME evening = Moment(2000, 2, 28, 23, 59, 59);
  // One second before midnight on February 28 of a leap year, so a single tick changes the date,
  // the time and the weekday.
  firmware.clock().SetTime(&evening);
  auto& clock = AddAt<CClock>(gfx::Rect::FromSize(0, 0, 170, ScaledY(36)));
  EXPECT_EQ(clock.GetDateText().GetText(), u"20130101");
  Advance(1200);
  EXPECT_EQ(clock.GetDateText().GetText(), u"02/29/2000");
  EXPECT_EQ(clock.GetTimeText().GetText(), u"00:00");
  EXPECT_EQ(clock.GetWeekdayText().GetText(), u"Tuesday");
  // The weekday may start at most one pixel above the end of the date's line, given the rounding
  // of scaled sizes on this screen of 600 lines.
  EXPECT_LE(clock.GetDateText().GetView().GetY() + ScaledY(12),
            clock.GetWeekdayText().GetView().GetY() + 1);

  Click({160, 5});
  Click({100, 10});
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Activate, ItemAction::Activate));
}

TEST(Calendar, EveryRecordHasAWeekday) {
  EXPECT_EQ(uefi::DayOfWeek(Moment(2024, 1, 1)), 1);
  // Counting from Sunday as 0, this is a Monday. Taking 2100 for a leap year would give 2.
  EXPECT_EQ(uefi::DayOfWeek(Moment(2100, 3, 1)), 1);
  // Even a record with month and day 0 must not give a negative weekday.
  EXPECT_GE(uefi::DayOfWeek(Moment(0, 0, 0)), 0);
}

}  // namespace
}  // namespace vorq::gui
