#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contracts/setup_variable.h"
#include "engine/values.h"
#include "screens/pinny/pinny_list.h"
#include "screens/pinny/setup_tree.h"
#include "screens/rows/engine_item.h"
#include "screens/rows/form_path.h"
#include "screens/session/session.h"
#include "support/setup_fixture.h"
#include "uefi/variable.h"

namespace vorq::screens {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PinnyTest : public testing::Test, protected test::SetupFixture {
 protected:
  static std::vector<String> Favourites() {
    std::vector<String> prompts;
    for (const PinnyRecord& record : Session::Get().Part<PinnyList>().records()) {
      const engine::ControlRef question = FindPinnyQuestion(Session::Get().engine(), record);
      prompts.push_back(
          question ? EngineItem(Session::Get().engine(), ItemKind::Prompt, question).GetPrompt()
                   : u"?");
    }
    return prompts;
  }

  Bytes StoredList() { return Stored(u"Pinny", kSetupScreensGuid); }
  Bytes DeletedAll() { return Stored(u"CheckFavDelAll", kSetupScreensGuid); }

  void SaveAndComeBack() {
    Press(SCAN_ESC);
    Press(SCAN_F10);
    Enter();
    ASSERT_TRUE(WasReset());
    Reboot();
    EnterSetup();
  }

  // Leaves the editor open, with the focus in the tree of the Tuning tab.
  void StartWithTwoFavourites() {
    EnterSetup();
    Press(SCAN_F3);
    Click(u"Delete All");
    Click(u"Tuning");
    for (const StringView prompt : {u"Memory Frequency", u"Performance Bias"}) {
      GoTo(prompt);
      Enter();
    }
  }
};

TEST_F(PinnyTest, TheDefaultsAreTheBoardsQuestionsInTheOrderOfTheForms) {
  EnterSetup();
  EXPECT_THAT(
      Favourites(),
      testing::UnorderedElementsAre(
          u"Overclock Tuner", u"Base Clock (MHz)", u"CPU Core Ratio", u"Memory Frequency",
          u"Performance Bias", u"Automatic Tuning", u"CPU Core Voltage", u"DRAM Voltage",
          u"Onboard Devices", u"Power Management", u"Virtualization", u"Fast Boot",
          u"Compatibility Support", u"Secure Boot", u"Boot Logo Display", u"POST Delay Time (s)"));
  EXPECT_EQ(Favourites().front(), u"Overclock Tuner");
  Open(u"Pinny List", {u"Power Management"});
  EXPECT_TRUE(Shows(u"Pinny List\\Power Management"));
  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), u"Power Management");
  SaveScreenshot("pinny_tab");
}

TEST_F(PinnyTest, AQuestionIsAddedOnceAndOnlyByEnterAndAnySaveStoresIt) {
  EnterSetup();
  Click(u"Pinny List");
  Press(SCAN_F3);
  Click(u"Delete All");
  Click(u"Boot");
  GoTo(u"Secure Boot");
  EXPECT_THAT(Favourites(), IsEmpty());
  Click(u"Boot");
  GoTo(u"Fast Boot");
  Enter();
  Enter();
  Press(SCAN_ESC);
  EXPECT_EQ(Row(u"Virtualization"), nullptr);
  GoTo(u"Fast Boot");
  Enter();
  EXPECT_EQ(ValueOf(u"Fast Boot"), u"On");
  EXPECT_THAT(StoredList(), IsEmpty());

  Open(u"Exit", {u"Save Changes"});
  Enter();
  EXPECT_THAT(StoredList(), ElementsAre(testing::_, 0, 0, 0, 0x1F, 0x27));
  EXPECT_THAT(DeletedAll(), ElementsAre(0));
}

TEST_F(PinnyTest, DeleteAllOutlastsARestartAndRecoverDefaultRefills) {
  EnterSetup();
  const std::vector<String> defaults = Favourites();
  Press(SCAN_F3);
  Click(u"Delete All");
  SaveAndComeBack();
  EXPECT_THAT(DeletedAll(), ElementsAre(1));
  EXPECT_THAT(Favourites(), IsEmpty());

  Press(SCAN_F3);
  Click(u"Recover Default");
  Click(u"Recover Default");
  EXPECT_TRUE(Shows(u"Overclock Tuner"));
  SaveAndComeBack();
  EXPECT_THAT(DeletedAll(), ElementsAre(0));
  EXPECT_EQ(Favourites(), defaults);
}

TEST_F(PinnyTest, AListChangeThatIsDiscardedLeavesBothVariablesAsTheyWere) {
  const auto discard_and_come_back = [&] {
    Press(SCAN_ESC);
    Open(u"Exit");
    Click(u"Discard Changes & Exit");
    Click(u"Ok");
    Reboot();
    EnterSetup();
  };
  EnterSetup();
  const std::vector<String> defaults = Favourites();
  Press(SCAN_F3);
  Click(u"Delete All");
  discard_and_come_back();
  EXPECT_THAT(DeletedAll(), IsEmpty());
  EXPECT_EQ(Favourites(), defaults);

  Press(SCAN_F3);
  Click(u"Delete All");
  SaveAndComeBack();
  Press(SCAN_F3);
  Click(u"Tuning");
  GoTo(u"Memory Frequency");
  Enter();
  discard_and_come_back();
  EXPECT_THAT(DeletedAll(), ElementsAre(1));
  EXPECT_THAT(Favourites(), IsEmpty());
}

TEST_F(PinnyTest, DeleteRemovesTheFocusedFavouriteAndF4GoesToIt) {
  StartWithTwoFavourites();
  Type(u"\t");
  EXPECT_EQ(Focused(), u"Performance Bias");
  Press(SCAN_DELETE);
  EXPECT_THAT(Favourites(), ElementsAre(u"Memory Frequency"));
  EXPECT_EQ(Focused(), u"Memory Frequency");
  Press(SCAN_F4);
  EXPECT_EQ(Session::Get().current_form_id, kTuningFormId);
  EXPECT_EQ(Focused(), u"Memory Frequency | Auto");
}

TEST_F(PinnyTest, TheTreeUnfoldsTurnsPagesAndShowsHelp) {
  EnterSetup();
  Press(SCAN_F3);
  Click(u"Advanced");
  EXPECT_EQ(std::ranges::count(Texts(), u"Virtualization"), 1);
  Click(u"expand all");
  EXPECT_EQ(std::ranges::count(Texts(), u"Virtualization"), 2);
  Press(SCAN_DOWN);
  const engine::ControlRef question =
      FindPinnyQuestion(Session::Get().engine(), Session::Get().Part<PinnyList>().records()[0]);
  SaveScreenshot("pinny_editor");
  Click(u"collapse all");
  EXPECT_EQ(std::ranges::count(Texts(), u"Virtualization"), 1);

  Click(u"Tuning");
  EXPECT_TRUE(Shows(EngineItem(engine::Engine::Get(), ItemKind::Help, question).GetHelp()));
  Click(u"Advanced");
  Click(u"expand all");
  const String first = Focused();
  Click(gfx::Point{574, 649});
  EXPECT_NE(Focused(), first);
}

TEST_F(PinnyTest, FormsThatLinkToEachOtherMakeAFiniteTree) {
  EnterSetup();
  const engine::PageRef tuning = FindPageByFormId(Session::Get().engine(), kTuningFormId);
  const auto count_nodes = [&] {
    size_t count = 0;
    const auto tree = MakeRef<PageItemNode>(ElementId(), gui::WidgetType::VerticalListContainer);
    AddFormTreeItems(engine::Engine::Get(), *tree, *tuning,
                     [&](OwnItem&, const engine::ControlRef&) { ++count; });
    return count;
  };
  const size_t before = count_nodes();
  const auto link = std::make_shared<engine::ControlRecord>();
  link->type = ControlType::Ref;
  link->prompt_id = 1;
  link->destination_page = tuning->page_number;
  FindPageByFormId(Session::Get().engine(), kDramTimingFormId)->controls.push_back(link);
  EXPECT_EQ(count_nodes(), before + 1);
}

TEST_F(PinnyTest, UnknownRecordsAreKeptAndTheListHasAnEnd) {
  const Bytes unknown = {1, 2, 0, 0, 0xEE, 0xEE, /* a torn record */ 7};
  uefi::WriteVariable({u"Pinny", kSetupScreensGuid}, uefi::kStoredRuntime, unknown);
  EnterSetup();
  Press(SCAN_F3);
  Click(u"Delete All");
  SaveAndComeBack();
  EXPECT_THAT(StoredList(), ElementsAre(1, 2, 0, 0, 0xEE, 0xEE));

  uint16_t added = 0;
  while (Session::Get().Part<PinnyList>().AddPinnyRecord({{added, 0}, 1})) ++added;
  EXPECT_EQ(added, 100);
}

}  // namespace
}  // namespace vorq::screens
