// The confirmations, the save dialog and the change log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "contracts/setup_variable.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "screens/dialogs/change_log.h"
#include "screens/session/session.h"
#include "support/form_owner.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
namespace field = forms::setup::field;

constexpr StringView kNoChanges = u"You have not made any changes to the BIOS settings.";
constexpr StringView kVirtualizationLine = u"Virtualization [Disabled]->[Enabled]";

class SavingTest : public testing::Test, protected test::SetupFixture {
 protected:
  // This setting asks for a reset.
  void EnableVirtualization() {
    Open(u"Advanced", {u"CPU Configuration"});
    Choose(u"Virtualization", u"Enabled");
  }

  void Command(StringView row) {
    Open(u"Exit");
    Click(row);
    Click(u"Ok");
  }

  static void Edit(const forms::FormField& field, uint64_t value) {
    engine::Values::Get().cache.SetVariableNumber(field.variable.index, field.offset, field.width,
                                                  value);
  }
};

TEST_F(SavingTest, OnlyTheOpeningThatIsConfirmedIsLogged) {
  EnterSetup();
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
  Click(u"Cancel");
  EnableVirtualization();
  Press(SCAN_F10);
  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), u"Virtualization | Enabled");
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(kVirtualizationLine));
  Enter();
  EXPECT_TRUE(WasReset());
  EXPECT_EQ(Stored(field::kVirtualization), 1U);

  // A save without changes resets too, and leaves the log.
  Reboot();
  EnterSetup();
  Press(SCAN_F10);
  Enter();
  EXPECT_TRUE(WasReset());

  Reboot();
  EnterSetup();
  Click(u"Last Modified");
  EXPECT_TRUE(Shows(kVirtualizationLine));
  EXPECT_THAT(ReadChangeLog(), ElementsAre(testing::SizeIs(21), kVirtualizationLine));
}

TEST_F(SavingTest, TheListNamesEachKindOfVisibleChange) {
  EnterSetup();
  Edit(field::kCoreBoost, 0);
  Edit(field::kSerialAddress, 0x2F8);
  Edit(field::kUsbTimeout, 5);
  Edit(field::kWakeHour, 9);  // Suppressed.
  Edit(field::kVirtualization, 1);
  Edit(field::kVirtualization, 0);
  engine::Values::Get().cache.SetVariableValue(engine::kVarIndexSetup, field::kAssetTag.offset,
                                               TerminatedBytes(u"A7"));
  EXPECT_THAT(
      BuildChangeLog(Session::Get()).lines,
      UnorderedElementsAre(u"Core Boost [Enabled]->[Disabled]", u"I/O Address [3f8]->[2f8]",
                           u"Transfer Time-out (s) [20]->[5]", u"Asset Tag [Not Set]->[A7]"));
}

TEST_F(SavingTest, AnOrderChangeIsListedByPositionLoggedAndSaved) {
  AddBootOption(u"One");
  AddBootOption(u"Two");
  AddBootOption(u"Three");
  EnterSetup();
  Open(u"Boot");
  Choose(u"Boot Option #1", u"Three");
  Press(SCAN_F10);
  EXPECT_FALSE(Shows(kNoChanges));
  const std::vector<String> lines = {u"Boot Option #1 [One]->[Three]",
                                     u"Boot Option #3 [Three]->[One]"};
  for (const String& line : lines) EXPECT_TRUE(Shows(line)) << Narrow(line);
  Enter();
  EXPECT_TRUE(WasReset());
  EXPECT_EQ(Stored(u"BootOrder"), (Bytes{2, 0, 1, 0, 0, 0}));
  EXPECT_THAT(ReadChangeLog(), ElementsAre(testing::SizeIs(21), lines[0], lines[1]));
}

TEST_F(SavingTest, AnEntryThatIsBeingTypedIsListedAndSaved) {
  EnterSetup();
  Open(u"Advanced", {u"USB Configuration"});
  GoTo(u"Transfer Time-out (s)");
  Type(u"7");
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(u"Transfer Time-out (s) [20]->[7]"));
  Enter();
  EXPECT_EQ(Stored(field::kUsbTimeout), 7U);
}

TEST_F(SavingTest, ARefusedSaveWritesNothingAndKeepsTheEdits) {
  EnterSetup();
  EnableVirtualization();
  Edit(field::kLowStandbyPower, 1);
  Edit(field::kWakeByClock, 1);
  firmware.variables().writes.clear();
  for (const StringView row : {u"Save Changes & Reset", u"Save Changes & Exit", u"Save Changes"}) {
    Command(row);
    EXPECT_TRUE(Shows(u"Power On by Clock cannot work with Low Standby Power."));
    Enter();
    ASSERT_TRUE(InSetup());
    EXPECT_EQ(Focused(), row);
  }
  EXPECT_THAT(firmware.variables().writes, IsEmpty());
  EXPECT_EQ(Cached(field::kVirtualization), 1U);
  Command(u"Discard Changes & Exit");
  EXPECT_FALSE(WasReset());
}

TEST_F(SavingTest, ASettingThatCannotBeStoredIsReportedAndNotLogged) {
  EnterSetup();
  EnableVirtualization();
  firmware.variables().Protect(SetupVariable::kName, SetupVariable::kGuid);
  Press(SCAN_F10);
  Enter();
  EXPECT_TRUE(Shows(u"Not all settings could be saved."));
  Enter();
  EXPECT_EQ(Focused(), u"Virtualization | Enabled");
  EXPECT_THAT(ReadChangeLog(), IsEmpty());
}

TEST_F(SavingTest, AnyFormsEditIsListedAndAStoreThatRefusesItFailsTheSave) {
  enum Text : uint16_t { kSpeed = 3, kSlow, kFast };
  constexpr uint16_t kLoggedAddInForm = 0x7000;
  const auto speed = [](const ifr::Question& question) {
    return ifr::OneOf(question,
                      ifr::Option(kSlow, 1) + ifr::Option(kFast, 2, EFI_IFR_OPTION_DEFAULT));
  };
  // A question without a varstore in a form that is logged, and a card's form that is not.
  Add<test::FormOwner>(
      ifr::Formset("B04535E3-3004-4946-9EB7-149428983053"_guid,
                   ifr::Form(kLoggedAddInForm, speed({.id = 1, .prompt = kSpeed}))),
      std::vector<String>{u"Wake", u"Wake Settings", u"Wake Speed", u"Slow", u"Fast"});
  constexpr EFI_GUID kCardGuid = "5E2A9C14-7B3D-4F60-8A91-C4D07E3B2F68"_guid;
  auto& card = Add<test::FormOwner>(
      ifr::Formset(
          kCardGuid,
          ifr::NameValueStore(1, kCardGuid) +
              ifr::Form(1, speed({.id = 1, .store = 1, .offset = kSpeed, .prompt = kSpeed}))),
      std::vector<String>{u"Card", u"Card Settings", u"Speed", u"Slow", u"Fast"});
  card.named_values = {{u"Speed", 1}};
  card.writable = false;
  EnterSetup();
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(kNoChanges));
  Click(u"Cancel");

  Open(u"Advanced", {u"Card"});
  Choose(u"Speed", u"Fast");
  Press(SCAN_F10);
  EXPECT_TRUE(Shows(u"Speed [Slow]->[Fast]"));
  EXPECT_FALSE(Shows(kNoChanges));
  Enter();
  EXPECT_TRUE(Shows(u"Not all settings could be saved."));
  EXPECT_THAT(ReadChangeLog(), IsEmpty());
}

TEST_F(SavingTest, EachWayOutStoresAndResetsAsItSays) {
  const struct {
    std::vector<StringView> commands;
    uint64_t stored;
    bool resets;
  } kCases[] = {
      {{u"Discard Changes & Exit"}, 0, false},
      {{u"Discard Changes & Reset"}, 0, true},
      {{u"Save Changes & Exit"}, 1, true},
      {{u"Save Changes", u"Discard Changes & Exit"}, 1, true},
  };
  for (const auto& [commands, stored, resets] : kCases) {
    SCOPED_TRACE(Narrow(commands.front()));
    PowerOn();
    Store(field::kVirtualization, 0);
    EnterSetup();
    EnableVirtualization();
    for (const StringView command : commands) Command(command);
    EXPECT_EQ(WasReset(), resets);
    EXPECT_EQ(Stored(field::kVirtualization), stored);
    EXPECT_EQ(booted.size(), resets ? 0U : 1U);
    booted.clear();
    Reboot();
  }
}

TEST_F(SavingTest, DefaultsAndPreviousValuesShowOnTheFormAtOnce) {
  PowerOn();
  Store(field::kActiveCores, 4);
  EnterSetup();
  EnableVirtualization();
  Press(SCAN_F5);
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?"));
  Press(SCAN_ESC);
  EXPECT_EQ(ValueOf(u"Active Cores"), u"4");
  Press(SCAN_F5);
  Enter();
  EXPECT_EQ(ValueOf(u"Active Cores"), u"All");
  EXPECT_EQ(Focused(), u"Virtualization | Disabled");
  Press(SCAN_F2);
  Enter();
  EXPECT_EQ(ValueOf(u"Active Cores"), u"4");
}

TEST_F(SavingTest, PreviousValuesBringBackTheLanguageOfTheLastSave) {
  EnterSetup();
  Type(u"+");
  EXPECT_FALSE(Shows(u"Main"));
  Press(SCAN_F2);
  Enter();
  EXPECT_TRUE(Shows(u"Main"));
  EXPECT_EQ(AsciiFromBytes(Stored(u"PlatformLang")), "en-US");
}

TEST_F(SavingTest, HotKeysDoNotActOverADialog) {
  EnterSetup();
  Press(SCAN_F1);
  for (const uint16_t key : {SCAN_F2, SCAN_F5, SCAN_F10}) Press(key);
  EXPECT_TRUE(Shows(u"General Help"));
}

}  // namespace
}  // namespace vorq::screens
