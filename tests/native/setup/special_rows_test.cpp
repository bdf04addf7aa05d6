// The questions that stand for lists.
#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "fake/pointer.h"
#include "forms/setup.h"
#include "reference_board/drive_array/drive_array.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/row_prompt.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SpecialRowsTest : public testing::Test, protected test::SetupFixture {
 protected:
  // The prompts from this row to the end of its form, without the rules.
  static std::vector<String> PromptsFrom(StringView first) {
    std::vector<String> prompts;
    const PageItemNode* start = Row(first);
    // Rows ahead of the first one are passed over only while nothing has been collected, so the
    // walk runs on past it to the end of the form. A row that is kept has its prompt read through
    // its engine item, so it must have one.
    for (const NodeRef& row : start->parent->children) {
      if ((row != start && prompts.empty()) || FindItemNode(*row, RowRole::Separator)) continue;
      prompts.push_back(row->Record().AsEngineItem()->GetPrompt());
    }
    return prompts;
  }
};

TEST(RowPromptTest, OnlyTheFirstIntegerConversionTakesTheNumber) {
  // With the number 12, only the first %d or %x gives way: %03x turns it into 00c, and the %d
  // after it stays, as does %s. A doubled % becomes one. A conversion that is unfinished or has a
  // huge width stays as text, and an empty prompt becomes a single blank.
  const std::pair<StringView, StringView> cases[] = {
      {u"Boot Option #%d", u"Boot Option #12"},
      {u"%s %03x of %d", u"%s 00c of %d"},
      {u"100%% %d%", u"100% 12%"},
      {u"%999999999d", u"%999999999d"},
      {u"%1", u"%1"},
      {u"", u" "},
  };
  for (const auto& [prompt, expected] : cases) EXPECT_EQ(FormatRowPrompt(prompt, 12), expected);
}

TEST_F(SpecialRowsTest, HiddenAndInactiveOptionsAreLeftOutAndTheListsKeepTheirPlace) {
  AddBootOption(u"One");
  AddBootOption(u"Secret", kLoadOptionActive | kLoadOptionHidden);
  AddBootOption(u"Three");
  AddBootOption(u"Off", 0);
  EnterSetup();
  // The second round opens the form again, where a list that was added twice or at another place
  // would change the prompts.
  for (int showing = 0; showing < 2; ++showing) {
    Open(u"Main");
    Open(u"Boot");
    EXPECT_THAT(PromptsFrom(u"Boot Option Priorities"),
                ElementsAre(u"Boot Option Priorities", u"Boot Option #1", u"Boot Option #2",
                            u"Boot Option #3", u"Boot Override", u"One", u"Three"));
  }
}

TEST_F(SpecialRowsTest, ChoosingAnOptionMovesTheOthersAndUsesUpNoStringIds) {
  AddBootOption(u"One");
  AddBootOption(u"Two");
  EnterSetup();
  Open(u"Boot");
  EFI_HII_HANDLE package = Row(u"Fast Boot")->Record().AsEngineItem()->control->hii_handle;
  // These two ids mark where each package stands. The next id taken at the end must be exactly one
  // higher, which leaves none for choosing an option or reopening the form.
  const StringId in_forms = engine::NewStringAllLanguages(package, u"");
  const StringId in_driver = engine::NewStringAllLanguages(engine::kOwnPackage, u"");

  GoTo(u"Boot Option #1");
  Enter();
  Press(SCAN_DOWN);
  Enter();
  // Two was chosen for the first place, so One has moved down instead of standing in both.
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"One");
  Open(u"Main");
  Open(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"Two");
  EXPECT_EQ(engine::NewStringAllLanguages(package, u""), in_forms + 1);
  EXPECT_EQ(engine::NewStringAllLanguages(engine::kOwnPackage, u""), in_driver + 1);
}

TEST_F(SpecialRowsTest, AnOverrideBootsAtOnceUnlessAResetIsDue) {
  AddBootOption(u"One");
  AddBootOption(u"Two");
  EnterSetup();
  Open(u"Boot");
  Click(u"Two");
  EXPECT_THAT(booted, ElementsAre(u"Two"));

  Reboot();
  EnterSetup();
  // This visit leaves a change that needs a reset, so the next click on an override asks first and
  // the count stays at the one boot made before.
  Open(u"Advanced", {u"Onboard Devices", u"LAN Controller"});
  Open(u"Boot");
  Click(u"Two");
  EXPECT_TRUE(Shows(u"Save configuration and reset?"));
  EXPECT_EQ(booted.size(), 1);
}

TEST_F(SpecialRowsTest, AShellThatIsNotThereGivesAWarningAndThePointerBack) {
  EnterSetup();
  const size_t starts = firmware.pointer().starts;
  Open(u"Exit", {u"Launch EFI Shell"});
  EXPECT_TRUE(Shows(u"WARNING"));
  // One start more shows that the pointer is given back even though the launch failed.
  EXPECT_EQ(firmware.pointer().starts, starts + 1);
  Enter();
  EXPECT_EQ(Focused(), u"Launch EFI Shell");
}

TEST_F(SpecialRowsTest, TheLanguageRowChangesEveryTextOnThePage) {
  EnterSetup();
  GoTo(u"System Language");
  Enter();
  Press(SCAN_DOWN);
  Enter();
  EXPECT_EQ(engine::Engine::Get().hii().languages.CurrentLanguageCode(), "fr-FR");
  EXPECT_TRUE(Shows(u"Général"));
}

TEST_F(SpecialRowsTest, AnOwnersEntryIsItsOwnToName) {
  EnterSetup();
  Open(u"Tools");
  EXPECT_THAT(PromptsFrom(u"Maintenance"),
              ElementsAre(u"Maintenance", u"Clear Change History", u"Forget Fan Calibration"));
}

TEST_F(SpecialRowsTest, ADeviceIsRepairedFromItsHealthRow) {
  Add<board::DriveArray>();
  EnterSetup();
  Open(u"Advanced", {u"Driver Health"});
  Press(SCAN_DOWN);
  EXPECT_THAT(Narrow(Focused()), HasSubstr("Drive Array Driver"));
  Enter();
  Press(SCAN_DOWN);
  EXPECT_THAT(Narrow(Focused()), HasSubstr("Repair Required"));
  Enter();
  EXPECT_EQ(Focused(), u"Ok");
  // Ok ends the message and the focus returns to the health row, whose text must by now be the new
  // state.
  Enter();
  EXPECT_THAT(Narrow(Focused()), HasSubstr("Healthy"));
}

}  // namespace
}  // namespace vorq::screens
