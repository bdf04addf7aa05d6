/*
 * Works the Kiv Mode page with clicks, keys and drags and checks its texts, the cached variables
 * and what is stored after a save. EnterKivMode makes the page the first one shown, and the tests
 * then find its nodes by their ids in the session. Board readings reach the page as the fake time
 * is advanced. A dragged boot order first lives in the page, goes into the variable cache when the
 * page is left or F10 is pressed, and is stored by the save, which resets the machine.
 */
#include "screens/kiv/kiv_page.h"

#include <set>

#include "engine/values.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "forms/setup.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/line_chart.h"
#include "kiv_fixture.h"
#include "post/boot/boot_options.h"
#include "post/post.h"
#include "screens/board/text_colours.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/widget_of.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

namespace field = forms::setup::field;

// These four are fixed places on the screen, so they have to follow any change of the page's
// layout.
constexpr gfx::Point kPreviousArrow = {744, 292};
constexpr gfx::Point kNextArrow = {983, 292};
constexpr gfx::Point kEmblem = {764, 226};
constexpr gfx::Point kBars = {900, 230};

class KivPageTest : public test::KivFixture {
 protected:
  // The animations of this page do not come to rest, so waiting for them has to be cut short.
  KivPageTest() { firmware.runner().LimitWaitForAnimations(20); }

  void EnterKivMode() {
    FitBoard();
    PowerOn();
    // Stored before the setup is entered, as the start page is chosen on the way in.
    Store(field::kSetupStartPage, 1);
    EnterSetup();
    ASSERT_TRUE(IsCurrentPage(Session::Get(), KivModePage(Session::Get())));
  }

  void Save() {
    // F10 only opens the question; Enter accepts it and the machine resets, so the tests look at
    // stored values afterwards.
    Press(SCAN_F10);
    Enter();
    ASSERT_TRUE(WasReset());
  }

  void Drag(StringView from, StringView to) {
    // Both places are taken before the press, as rows may move once the drag is under way.
    const gfx::Point start = Locate(from);
    const gfx::Point end = Locate(to);
    MoveTo(start);
    firmware.pointer().Press();
    // Moves straight up or down in ten steps. Multiplying before dividing makes the last step land
    // exactly on the target: over 45 pixels, the first step goes 4 and the tenth 45.
    for (int step = 1; step <= 10; ++step)
      MoveTo({start.x, start.y + (end.y - start.y) * step / 10});
    firmware.pointer().Lift();
  }

  static PageItemNode& Node(KivId id) { return (*KivModePage(Session::Get()))[id]; }
  static String TextOf(const PageItemNode& node) { return std::get<String>(node.shown_value); }
  static String Plain(KivId id) { return StripColorEscapes(TextOf(Node(id))); }
  static bool Turns(KivId row) {
    return WidgetAs<gui::CAnimatedImage>(Node(row)[KivId::FanImage])->IsRunning();
  }

  static std::vector<String> NamesOf(const post::OptionOrder& order) {
    std::vector<String> names;
    const post::OptionList& options = post::Post::Get().boot_options().boot;
    // Each number must belong to a known option, as the result of Find is used unchecked.
    for (const uint16_t number : order) names.push_back(options.Find(number)->description);
    return names;
  }
};

using Names = std::vector<String>;

TEST_F(KivPageTest, ShowsTheMachineAndItsReadings) {
  SetBoard(u"cpu_temperature", u"450");
  SetBoard(u"core_voltage", u"1631");
  SetBoard(u"cpu_fan", u"800");
  SetBoard(u"chassis_fan", u"0");
  EnterKivMode();
  EXPECT_EQ(Plain(KivId::SpeedLine), u"Speed: 3600 MHz");
  EXPECT_EQ(Plain(KivId::MemoryLine), u"Memory: 16384 MB (DDR4 2400MHz)");
  EXPECT_EQ(Plain(KivId::DimmLine), u"DIMM_A1: Vorq DDR4 8192MB 2400MHz");
  EXPECT_EQ(Plain(KivId::SataLine), u"SATA6G_1: N/A");

  Advance(5000);
  EXPECT_EQ(Plain(KivId::CpuTemperature), u"45°C");
  EXPECT_EQ(WidgetAs<gui::CLineChart>(Node(KivId::TemperatureChart))->Samples().back(), 45);
  // 1631 is the first reading to warn, since 1630 is still shown without a warning.
  EXPECT_EQ(TextOf(Node(KivId::CoreVoltage)), String(kWarningText) + u"1.631 V");
  EXPECT_EQ(TextOf(Node(KivId::CpuFanRow)[KivId::FanSpeed]), u"800 RPM");
  // A fan that stands still is shown as a grey N/A instead of 0 RPM, and its image does not turn.
  EXPECT_EQ(TextOf(Node(KivId::ChassisFanRow)[KivId::FanSpeed]), String(kGreyText) + u"N/A");
  EXPECT_TRUE(Turns(KivId::CpuFanRow));
  EXPECT_FALSE(Turns(KivId::ChassisFanRow));
  SaveScreenshot("kiv");

  Press(SCAN_F7);
  Advance(12'500);
  // The fan still runs at 800 RPM, but its image must stop once the page is out of sight.
  EXPECT_FALSE(Turns(KivId::CpuFanRow));
  // The ratio and the clock agree with the speed line above: 36 times 100 MHz is 3600 MHz.
  EXPECT_TRUE(Shows(u"36x"));
  EXPECT_TRUE(Shows(u"100.0 MHz"));
}

TEST_F(KivPageTest, OpensWithoutProvidersAndWithoutSata) {
  // FitBoard is left out, so the page has to open with nobody to ask for readings or modules.
  PowerOn();
  Store(field::kSataController, 1);
  EnterSetup();
  Click(u"KivMode(F7)");
  Advance(5000);
  EXPECT_EQ(Plain(KivId::DimmLine), u"DIMM_A1: N/A");
  EXPECT_EQ(Plain(KivId::ProfileName), u"Disabled");
  EXPECT_TRUE(Node(KivId::SataLines).children.empty());
}

TEST_F(KivPageTest, TuningChoiceIsSavedWithItsSettings) {
  EnterKivMode();
  // The emblem and the bars step forward like the next arrow. The choices form a ring, so going
  // back from Normal leads to Power Saving.
  const std::pair<gfx::Point, StringView> steps[] = {{kNextArrow, u"VORQ Optimal"},
                                                     {kEmblem, u"Power Saving"},
                                                     {kBars, u"Normal"},
                                                     {kPreviousArrow, u"Power Saving"},
                                                     {kPreviousArrow, u"VORQ Optimal"}};
  for (const auto& [place, name] : steps) {
    Click(place);
    EXPECT_EQ(Plain(KivId::TuningName), name);
  }
  Save();
  EXPECT_EQ(Stored(field::kTuningChoice), 2);
  EXPECT_EQ(Stored(field::kAutomaticTuning), 1);
  // Power Saving was passed twice on the way, so leaving a choice must take back the settings it
  // made.
  EXPECT_EQ(Stored(field::kPowerSaving), 0);
}

TEST_F(KivPageTest, SettingsChangedElsewhereAreCustomizedUntilDefaultsAreLoaded) {
  EnterKivMode();
  Press(SCAN_F7);
  // Showing the page and leaving it again must not count as a change.
  EXPECT_FALSE(engine::Values::Get().reset_needed());
  Open(u"Tuning");
  Advance(500);
  Choose(u"Power Saving Mode", u"Enabled");
  Press(SCAN_F7);
  EXPECT_EQ(Plain(KivId::TuningName), u"Customized");
  Press(SCAN_F5);
  Enter();
  EXPECT_TRUE(IsCurrentPage(Session::Get(), KivModePage(Session::Get())));
  EXPECT_EQ(Plain(KivId::TuningName), u"Normal");
}

TEST_F(KivPageTest, DragPermutesOnlyTheListedOptions) {
  EnterKivMode();
  post::OptionOrder order = post::CachedBootOrder(engine::Values::Get().cache);
  ASSERT_EQ(NamesOf(order),
            (Names{u"First System", u"Hidden Tool", u"Second System", u"Rescue Stick"}));
  EXPECT_FALSE(Shows(u"Hidden Tool"));
  Drag(u"Rescue Stick", u"First System");
  Save();
  // Only places 0, 2 and 3 are listed. The drag puts Rescue Stick, First System and Second System
  // into them in that order, while Hidden Tool keeps place 1, which gives 3, 1, 0, 2.
  EXPECT_EQ(post::ReadStoredOrder(post::kBootOrder),
            (post::OptionOrder{order[3], order[1], order[0], order[2]}));
}

TEST_F(KivPageTest, ADraggedOrderIsAnEditOfASetting) {
  EnterKivMode();
  engine::VariableCache& cache = engine::Values::Get().cache;
  // Clears the mark of earlier changes, so that what follows is judged alone.
  cache.AcknowledgeChanges();
  Press(SCAN_F10);
  EXPECT_FALSE(cache.changed()) << "an order that was not dragged is no edit";
  Press(SCAN_ESC);
  Drag(u"Rescue Stick", u"First System");
  Press(SCAN_F10);
  EXPECT_TRUE(cache.changed());
}

TEST_F(KivPageTest, AnOldDragDoesNotUndoLaterChanges) {
  EnterKivMode();
  const post::OptionOrder original = post::CachedBootOrder(engine::Values::Get().cache);
  Drag(u"Rescue Stick", u"First System");
  // Leaving the page hands the dragged order to the cache.
  Press(SCAN_F7);
  EXPECT_NE(post::CachedBootOrder(engine::Values::Get().cache), original);
  Press(SCAN_F2);
  Enter();
  // The cache was set back just before, and F10 must not write the page's older drag over it.
  Press(SCAN_F10);
  EXPECT_EQ(post::CachedBootOrder(engine::Values::Get().cache), original);
  Press(SCAN_ESC);
  Press(SCAN_F7);
  // Back on the page, the list must follow the cache and not the order it was dragged into.
  EXPECT_LT(Locate(u"First System").y, Locate(u"Rescue Stick").y);
}

TEST_F(KivPageTest, SwitchAllTakesAndReturnsTheTuningCardsRoom) {
  EnterKivMode();
  const gfx::Point first = Locate(u"First System");
  Click(u"Switch all");
  EXPECT_EQ(Locate(u"First System").y, first.y - kBootCardOffset);
  // The list gains 473 - 245 = 228 in height while the tuning card is away.
  EXPECT_EQ(Node(KivId::BootList).GetView()->GetHeight(), 473);
  Click(u"Switch all");
  EXPECT_EQ(Locate(u"First System"), first);
  EXPECT_EQ(Node(KivId::BootList).GetView()->GetHeight(), 245);
  EXPECT_TRUE(Shows(u"Normal"));
}

TEST_F(KivPageTest, MemoryProfileGoesToTheBoard) {
  SetBoard(u"memory_profiles", u"2");
  EnterKivMode();
  Click(gfx::Point{220, 400});
  // The setting 2 does not mean two profiles: the second is offered and the first is not.
  EXPECT_FALSE(Shows(u"Profile#1"));
  Click(u"Profile#2");
  EXPECT_EQ(Plain(KivId::ProfileName), u"DDR4-2933 16-17-17-35 1.35V");
  Reboot();
  EnterKivMode();
  // The line shows the profile's speed only after the restart, 2933 in place of 2400.
  EXPECT_EQ(Plain(KivId::MemoryLine), u"Memory: 16384 MB (DDR4 2933MHz)");
  EXPECT_TRUE(Shows(u"Profile#2"));
}

TEST_F(KivPageTest, ArrowKeysReachEveryButton) {
  EnterKivMode();
  for (const uint16_t key : {SCAN_DOWN, SCAN_UP}) {
    // A new set for each key, so each direction has to reach every button by itself within 20
    // presses.
    std::set<String> reached;
    for (int presses = 0; presses < 20; ++presses) {
      Press(key);
      reached.insert(Focused());
    }
    for (const char16_t* text : {u"English", u"Disabled", u"Zuvo Control", u"Normal", u"Switch all",
                                 u"Second System", u"Boot Menu(F8)", u"Default(F5)"}) {
      EXPECT_TRUE(reached.contains(text)) << key << testing::PrintToString(reached);
    }
  }
  GoTo(u"Default(F5)");
  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), u"Save & Exit(F10)");
}

}  // namespace
}  // namespace vorq::screens
