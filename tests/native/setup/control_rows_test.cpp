// The rows of a form: what they show, and what editing them does.
#include <gmock/gmock.h>

#include "engine/values.h"
#include "fake/clock.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "gui/widgets/widget.h"
#include "reference_board/adapter_forms/adapter_forms.h"
#include "screens/rows/control_rows.h"
#include "support/form_owner.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

namespace field = forms::setup::field;
using gui::WidgetState;

constexpr EFI_GUID kCardGuid = "6C1F0A52-93B7-4D48-A1E6-2F7D80C4B935"_guid;
constexpr uint16_t kStore = 1;
// String numbers of the add-in card, counted from 1 in the order of the list OpenCard passes:
// kSpeed is 3, "Speed". A new string has to go into both at the same place.
enum CardString : uint16_t { kCard = 1, kTitle, kSpeed, kSlow, kFast, kDelay };

// Tests that call OpenCard bring a form of their own; the rest use forms that setup or the
// reference board supplies.
class ControlRowsTest : public testing::Test, protected test::SetupFixture {
 protected:
  static WidgetState StateOf(StringView prompt) { return Row(prompt)->widget->GetState(); }

  // Opens the form of an add-in card, whose eight-byte variable starts as `stored`.
  test::FormOwner& OpenCard(const ifr::Code& questions, uint64_t stored = 0) {
    // The variable and the owner are in place before EnterSetup, so the form is there to be opened
    // under Advanced. The store covers 8 bytes, which leaves room for a second 32-bit question at
    // offset 4.
    firmware.variables().Put(u"Card", kCardGuid, ToVector(BytesOf(stored)), fake::kStored);
    auto& owner = Add<test::FormOwner>(
        ifr::Formset(kCardGuid, ifr::EfiVarStore(kStore, kCardGuid, "Card", sizeof(stored)) +
                                    ifr::Form(1, questions)),
        std::vector<String>{u"Card", u"Card Settings", u"Speed", u"Slow", u"Fast", u"Delay"});
    EnterSetup();
    Open(u"Advanced", {u"Card"});
    return owner;
  }

  // Saving ends in a reset, so callers read only stored variables afterwards. A failed ASSERT_TRUE
  // leaves just this helper, not the test that called it.
  void SaveAndReset() {
    Press(SCAN_F10);
    Click(u"Ok");
    ASSERT_TRUE(WasReset());
  }

  // `more` goes into the question's scope, which is how a refresh opcode attaches to it.
  static ifr::Code Speed(uint8_t flags = 0, const ifr::Code& more = {}) {
    return ifr::OneOf({.id = 1, .store = kStore, .flags = flags, .prompt = kSpeed},
                      ifr::Option(kSlow, 1) + ifr::Option(kFast, 2) + more);
  }
};

TEST_F(ControlRowsTest, ASwitchHidesAndGreysTheRowsThatDependOnIt) {
  EnterSetup();
  Open(u"Advanced", {u"USB Configuration"});
  GoTo(u"Legacy USB Support");
  Enter();
  // One switch works in three ways: a row vanishes, another stays but is greyed, and further down
  // an option drops out of a list.
  EXPECT_EQ(ValueOf(u"Legacy USB Support"), u"Off");
  EXPECT_EQ(StateOf(u"USB Mass Storage Support"), WidgetState::Hidden);
  EXPECT_EQ(StateOf(u"XHCI Hand-off"), WidgetState::Disabled);
  EXPECT_FALSE(engine::Values::Get().reset_needed());

  Press(SCAN_DOWN);
  EXPECT_EQ(Focused(), u"USB Devices at Start | All Devices");
  EXPECT_TRUE(Shows(u"Which USB devices are set up before the operating system starts."));
  Enter();
  EXPECT_TRUE(Shows(u"Keyboard and Mouse"));
  EXPECT_FALSE(Shows(u"All, with PS/2 Emulation"));
}

TEST_F(ControlRowsTest, TheDateAndTheTimeAreSetInTheirPickersByKeysOrByTheirButtons) {
  // 2024 is a leap year, so one step up from 28 February is the 29th and not 1 March.
  EFI_TIME start{.Year = 2024, .Month = 2, .Day = 28, .Hour = 9, .Minute = 30};
  firmware.clock().SetTime(&start);
  const auto clock = [this] {
    EFI_TIME now{};
    firmware.clock().GetTime(&now, nullptr);
    return std::tuple(now.Year, now.Month, now.Day, now.Hour, now.Minute);
  };
  EnterSetup();
  GoTo(u"System Date");
  Enter();
  Press(SCAN_UP);
  Enter();
  EXPECT_EQ(clock(), std::tuple(2024, 2, 29, 9, 30));

  GoTo(u"System Time");
  Enter();
  Press(SCAN_UP);
  Press(SCAN_ESC);
  EXPECT_EQ(clock(), std::tuple(2024, 2, 29, 9, 30));
  EXPECT_TRUE(Focused().starts_with(u"System Time | 09:30"));

  Click(Locate(ValueOf(u"System Time")));
  Press(SCAN_RIGHT);
  Press(SCAN_DOWN);
  Click(u"Cancel");
  EXPECT_EQ(clock(), std::tuple(2024, 2, 29, 9, 30));
  Click(Locate(ValueOf(u"System Time")));
  Press(SCAN_RIGHT);
  // Right has moved from the hour to the minute, so Down gives 9:29; only Set, not Cancel, writes
  // it to the clock.
  Press(SCAN_DOWN);
  Click(u"Set");
  EXPECT_EQ(clock(), std::tuple(2024, 2, 29, 9, 29));
  EXPECT_FALSE(Shows(u"Set"));
}

TEST_F(ControlRowsTest, NumbersTextsAndSwitchesReachTheirBytes) {
  EnterSetup();
  Open(u"Advanced", {u"Onboard Devices"});
  GoTo(u"HD Audio Controller");
  Enter();
  EXPECT_EQ(Cached(field::kAudio), 0);
  EXPECT_TRUE(engine::Values::Get().reset_needed());

  Click(u"I/O Address");
  // Read as hex and rounded down: 2FB becomes 2F8. The 1 after it is refused and leaves 2F8 in
  // place.
  Type(u"2fb\r");
  EXPECT_EQ(Cached(field::kSerialAddress), 0x2F8);
  Type(u"1\r");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Enter();
  EXPECT_EQ(Focused(), u"I/O Address | 2F8");

  GoTo(u"Asset Tag");
  Type(u"Desk\r");
  SaveAndReset();
  const auto& tag = field::kAssetTag;
  Bytes expected = TerminatedBytes(u"Desk");
  // The setting fills its whole width: the text, its terminator, then zeros.
  expected.resize(tag.width);
  EXPECT_EQ(ToVector(*Slice(Stored(tag.variable.name, tag.variable.guid), tag.offset, tag.width)),
            expected);
}

TEST_F(ControlRowsTest, AOneOfThatMatchesNoOptionIsRepairedInItsWholeWidth) {
  const auto option = [](uint16_t text, uint32_t value, uint8_t flags) {
    return ifr::Op(EFI_IFR_ONE_OF_OPTION_OP, text, flags, EFI_IFR_TYPE_NUM_SIZE_32, value);
  };
  const auto one_of = [](const ifr::Question& question, const ifr::Code& options) {
    return ifr::Scoped(ifr::QuestionOp(EFI_IFR_ONE_OF_OP, question, EFI_IFR_TYPE_NUM_SIZE_32,
                                       uint32_t{0}, UINT32_MAX, uint32_t{0}),
                       options);
  };
  // The low half 0x77770001 belongs to Speed, the high half 0x55550009 to Delay. Their low 16
  // bits, 1 and 9, are valid options, so a comparison that ignored the upper bits would find
  // nothing to repair. Speed gets its flagged default 2; Delay has none and gets 3, though 9 is
  // listed first.
  OpenCard(one_of({.id = 1, .store = kStore, .prompt = kSpeed},
                  option(kSlow, 1, 0) + option(kFast, 2, EFI_IFR_OPTION_DEFAULT)) +
               one_of({.id = 2, .store = kStore, .offset = 4, .prompt = kDelay},
                      option(kFast, 9, 0) + option(kSlow, 3, 0)),
           0x55550009'77770001);
  EXPECT_EQ(ValueOf(u"Speed"), u"Fast");
  EXPECT_EQ(ValueOf(u"Delay"), u"Slow");
  SaveAndReset();
  EXPECT_EQ(LoadUnsigned(Stored(u"Card", kCardGuid)), 0x00000003'00000002);
}

TEST_F(ControlRowsTest, AStepKeepsItsWholeWidthAndAStatementWithNothingToShowLeavesNoRow) {
  // The step of 300 needs more than a byte: cut to 8 bits it would be 44, and two steps would give
  // 88 instead of 600. The rule and the submit condition add no row.
  OpenCard(ifr::Scoped(ifr::Op(EFI_IFR_RULE_OP, uint8_t{1}), ifr::True()) +
           ifr::Numeric({.id = 1, .store = kStore, .prompt = kDelay}, 1, 0, 3000, 300) +
           ifr::NoSubmitIf(kCard, ifr::False()));
  EXPECT_EQ(Row(u"Delay")->parent->children.size(), 2);  // With the path.
  GoTo(u"Delay");
  Type(u"++");
  EXPECT_EQ(ValueOf(u"Delay"), u"600");
}

TEST_F(ControlRowsTest, AnOwnerRefusesAnEditOrAsksForASubmit) {
  EnterSetup();
  Open(u"Tuning");
  // The owner turns this choice down, so the row and the cached value both end up at Balanced, 1.
  Choose(u"Performance Bias", u"Extreme");
  EXPECT_EQ(ValueOf(u"Performance Bias"), u"Balanced");
  EXPECT_EQ(Cached(field::kPerformanceBias), 1);

  Open(u"Tuning", {u"DRAM Timing Control"});
  Choose(u"Memory Training", u"Full");
  EXPECT_TRUE(Shows(u"Save configuration and exit?"));
  EXPECT_EQ(Focused(), u"Ok");
}

TEST_F(ControlRowsTest, ARefreshingControlFollowsItsStorage) {
  OpenCard(Speed(0, ifr::Op(EFI_IFR_REFRESH_OP, uint8_t{2})), 1);
  EXPECT_EQ(ValueOf(u"Speed"), u"Slow");
  // The variable changes without setup's doing; the refresh interval is 2 seconds, so 2.1 are
  // enough for one new read.
  firmware.variables().Put(u"Card", kCardGuid, ToVector(BytesOf(uint64_t{2})), fake::kStored);
  Advance(2100);
  EXPECT_EQ(ValueOf(u"Speed"), u"Fast");
}

TEST_F(ControlRowsTest, AnOwnerThatAsksToLeaveItsFormReturnsToTheParentWithTheHotKeysAlive) {
  // The callback flag is what gets the owner asked. It answers only the changed action, and the
  // exit it requests also submits the form, so 2 is stored without the user saving.
  test::FormOwner& owner = OpenCard(Speed(EFI_IFR_FLAG_CALLBACK), 1);
  owner.answer = [](const auto& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) {
      request = EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
    }
    return EFI_SUCCESS;
  };
  Choose(u"Speed", u"Fast");
  EXPECT_EQ(LoadUnsigned(Stored(u"Card", kCardGuid)), 2);
  EXPECT_EQ(Focused(), u"Card");
  Press(SCAN_F1);
  EXPECT_TRUE(Shows(u"General Help"));
}

TEST_F(ControlRowsTest, ThePageFollowsFormsThatAreReplacedOrWithdrawn) {
  Add<board::AdapterForms>();
  test::FormOwner& card = OpenCard(Speed(), 1);
  // Withdrawn while setup is running with the form open, so the page has to drop rows it is
  // showing.
  InLoop([&card] { card.Withdraw(); });
  EXPECT_FALSE(Shows(u"Speed"));

  GoTo(u"Network Adapter");
  Enter();
  GoTo(u"Show or Hide Expert Settings");
  Enter();
  EXPECT_EQ(ValueOf(u"Largest Frame (bytes)"), u"1500");
  Click(u"Show or Hide Expert Settings");
  EXPECT_FALSE(Shows(u"Largest Frame (bytes)"));
}

}  // namespace
}  // namespace vorq::screens
