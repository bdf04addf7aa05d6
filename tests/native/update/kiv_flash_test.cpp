// The updater's page and its flashing steps, against flash drivers that follow a script.
#include <gmock/gmock.h>

#include "base/format.h"
#include "contracts/board_item_control.h"
#include "contracts/boot_platform.h"
#include "contracts/flash_update.h"
#include "contracts/setup_variable.h"
#include "fake/disk.h"
#include "fake/faults.h"
#include "fake/images.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "support/firmware_image.h"
#include "support/scripted_flash_driver.h"
#include "support/setup_fixture.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::update {
namespace {

using namespace test;
using testing::Contains;
using testing::ElementsAre;

constexpr StringView kImproper = u"Selected file is not a proper BIOS!";
constexpr StringView kNotUefi = u"Selected file is not a UEFI BIOS!";
constexpr StringView kUpdateQuestion = u"Do you really want to update BIOS?";

class KivFlashTest : public testing::Test, protected SetupFixture {
 protected:
  // It has no Unload, so the updater must take its interface away.
  KivFlashTest() { incoming.DefineImage(firmware, code); }

  void OpenUpdater() {
    PowerOn();
    uefi::WriteVariable(BoardItemControl::kKey, uefi::kStored, BytesOf(BoardItemControl{}));
    EnterSetup();
    Open(u"Tools", {u"Kiv Flash 3"});
  }
  // Of the entry that is highlighted.
  void Read() {
    Enter();
    if (Shows(u"Important Notice!!!")) Click(u"Yes");
    ASSERT_TRUE(Shows(u"Do you want to read this file?"));
    Click(u"Yes");
  }
  void ExpectRefusal(StringView message) {
    Read();
    EXPECT_THAT(Texts(), Contains(message));
    Click(u"Ok");
    ExpectRunningDriverBack();
  }
  void ExpectRunningDriverBack() {
    EXPECT_THAT(uefi::LocateHandles(FlashUpdateProtocol::kGuid), ElementsAre(resident.Handle()));
    EXPECT_EQ(uefi::FindProtocol<FlashUpdateProtocol>(), &running);
  }
  size_t Started() { return firmware.images().started.size(); }

  fake::Disk& stick = firmware.AddDisk(fake::Bus::Usb);
  const Bytes code = Bytes(64, 'f');
  const Bytes volume =
      Volume({File(kFlashDriverFile, EFI_FV_FILETYPE_DRIVER, {Section(EFI_SECTION_PE32, code)})});
  const Bytes capsule = Capsule(volume);
  ScriptedFlashDriver running{"10"};
  ScriptedFlashDriver incoming{"12"};
  uefi::InstalledProtocol resident =
      *uefi::InstalledProtocol::Install<FlashUpdateProtocol>(running);
};

TEST_F(KivFlashTest, FlashesWithoutTakingInputAndResetsByItself) {
  stick.Put(u"BIOS\\X.CAP", capsule);
  std::vector<uint32_t> bar_middle;
  incoming.flash = [&](FlashUpdateProtocol::Progress progress) {
    firmware.keyboard().Press(SCAN_ESC);
    for (const uint32_t remaining : {600, 1001, 400}) {
      incoming.remaining = remaining;
      progress();
      bar_middle.push_back(PixelAt({512, 660}));
    }
    EXPECT_EQ(firmware.keyboard().waiting(), 1U);
    EXPECT_TRUE(Shows(u"Processing...") && !Shows(u"Help"));
    EXPECT_TRUE(Shows(u"File Path: fs0:\\BIOS\\MODEL-VORQ-1205.CAP"));
    SaveScreenshot("kiv_flash_processing");
    return 0;
  };
  OpenUpdater();
  Enter();
  Press(SCAN_END);
  Read();
  EXPECT_TRUE(Shows(u"BIOS information:\n  Model: MODEL\n  Ver. 1205\n  Date: 02/03/2027"));
  SaveScreenshot("kiv_flash_question");
  Click(u"Yes");

  ASSERT_EQ(bar_middle.size(), 3U);
  EXPECT_EQ(bar_middle[1], bar_middle[0]);
  EXPECT_NE(bar_middle[2], bar_middle[0]);
  EXPECT_TRUE(Shows(u"Update successfully! System will be reset!"));
  Advance(4500);
  EXPECT_FALSE(WasReset());
  Advance(600);
  EXPECT_TRUE(WasReset());
}

TEST_F(KivFlashTest, ResetsByItselfWithoutTheFirmwaresTimer) {
  stick.Put(u"X.CAP", capsule);
  incoming.flash = [&](FlashUpdateProtocol::Progress) {
    firmware.faults().Fail("CreateEvent", EFI_OUT_OF_RESOURCES);
    return 0;
  };
  OpenUpdater();
  Read();
  Click(u"Yes");
  EXPECT_EQ(firmware.faults().struck(), "CreateEvent");
  EXPECT_TRUE(Shows(u"Update successfully! System will be reset!"));
  Advance(4500);
  EXPECT_FALSE(WasReset());
  Advance(600);
  EXPECT_TRUE(WasReset());
}

TEST_F(KivFlashTest, FlashesOnlyWithTheDriverOfTheImage) {
  stick.Put(u"X.CAP", capsule);
  OpenUpdater();
  // Were the running driver not found, it would stay and answer for the image.
  firmware.faults().Fail("LocateHandleBuffer", EFI_OUT_OF_RESOURCES);
  ExpectRefusal(kNotUefi);
  EXPECT_EQ(firmware.faults().struck(), "LocateHandleBuffer");
  EXPECT_EQ(running.checks, 1);

  // Nor may the image's driver stay when it is not to flash.
  incoming.accepts = false;
  firmware.faults().Fail("LocateHandleBuffer", EFI_OUT_OF_RESOURCES, 2);
  Read();
  EXPECT_TRUE(Shows(kNotUefi) || Shows(kImproper));
  Click(u"Ok");
  ExpectRunningDriverBack();
}

TEST_F(KivFlashTest, RunsNothingThatTheRunningFirmwareHasNotAccepted) {
  stick.Put(u"X.CAP", capsule);
  OpenUpdater();
  running.accepts = false;
  ExpectRefusal(kImproper);
  running.accepts = true;

  stick.Put(u"X.CAP", ByteView(capsule).first(capsule.size() - 1));
  ExpectRefusal(kImproper);
  EXPECT_EQ(running.checks, 1);

  // The signature of a capsule does not cover a volume that is appended to it.
  stick.Put(u"X.CAP", Joined({Capsule(Volume({})), volume}, 4096));
  ExpectRefusal(kNotUefi);

  stick.Put(u"X.CAP", Bytes());
  ExpectRefusal(u"Reading failed!");
  stick.Put(u"X.CAP", capsule);
  firmware.faults().Fail("LoadImage", EFI_ACCESS_DENIED);
  ExpectRefusal(kImproper);
  EXPECT_EQ(Started(), 0U);
}

TEST_F(KivFlashTest, EveryWayOutGivesTheRunningDriverAndThePageBack) {
  stick.Put(u"X.CAP", capsule);
  OpenUpdater();
  incoming.accepts = false;
  ExpectRefusal(kImproper);
  incoming.accepts = true;

  Read();
  Click(u"No");
  ExpectRunningDriverBack();

  incoming.flash = [](FlashUpdateProtocol::Progress) { return 5; };
  Read();
  Click(u"Yes");
  EXPECT_TRUE(Shows(u"BIOS update failed!") && Shows(u"Block 7 is stuck"));
  Click(u"Ok");
  ExpectRunningDriverBack();
  EXPECT_TRUE(Shows(u"Help") && !Shows(u"Processing..."));
  EXPECT_EQ(running.checks, 3);
  EXPECT_EQ(Started(), 3U);

  Press(SCAN_ESC);
  Click(u"No");
  Click(u"Exit");
  EXPECT_TRUE(Shows(u"Do you want to leave Kiv Flash 3?"));
  Click(u"Yes");
  EXPECT_EQ(Focused(), u"Kiv Flash 3");
  EXPECT_FALSE(WasReset());
}

TEST_F(KivFlashTest, OnlyTheRunningFirmwaresDriverJudgesWhatNothingVouchedFor) {
  stick.Put(u"X.CAP", volume);
  OpenUpdater();
  Read();
  EXPECT_TRUE(Shows(kUpdateQuestion));
  Click(u"No");
  EXPECT_EQ(Started(), 1U);

  // A file without a driver would be "not a UEFI BIOS" had it been searched.
  resident = {};
  for (const Bytes& file : {volume, capsule, Capsule(Volume({}))}) {
    stick.Put(u"X.CAP", file);
    Read();
    EXPECT_THAT(Texts(), Contains(kImproper));
    Click(u"Ok");
  }
  EXPECT_EQ(Started(), 1U);
  EXPECT_EQ(incoming.checks, 1);
}

// The firmware says that nothing carries the interface, yet the running driver does.
TEST_F(KivFlashTest, AnOddAnswerOfTheFirmwareLeavesTheRunningDriverTheJudge) {
  stick.Put(u"X.CAP", capsule);
  OpenUpdater();
  firmware.faults().Fail("LocateHandleBuffer", EFI_NOT_FOUND);
  Read();
  EXPECT_EQ(firmware.faults().struck(), "LocateHandleBuffer");
  if (Shows(kUpdateQuestion)) Click(u"No");
  if (Shows(kNotUefi)) Click(u"Ok");
  ExpectRunningDriverBack();

  Read();
  Click(u"No");
  running.accepts = false;
  const size_t started = Started();
  ExpectRefusal(kImproper);
  EXPECT_EQ(Started(), started);
  EXPECT_EQ(incoming.written, 0);
}

TEST_F(KivFlashTest, OpensTheEntryThatWasShownOnTheChosenDrive) {
  fake::Disk& disk = firmware.AddDisk(fake::Bus::Sata);
  stick.MakeDirectory(u"EFI");
  stick.Put(u"K220M-MARLIN-1100.CAP", Bytes(2'600'000));
  stick.Put(u"old.cap", capsule);
  for (int number = 0; number < 300; ++number) disk.Put(Format(u"F%03d.CAP", number), Bytes());
  disk.Put(u"LAST.CAP", capsule);
  OpenUpdater();
  SaveScreenshot("kiv_flash");
  Type(u"\t");
  EXPECT_EQ(Focused(), u"Exit");
  Type(u"\t");
  Press(SCAN_DOWN);
  Enter();
  EXPECT_TRUE(Shows(u"File Path: fs1:\\"));
  disk.Put(u"ADDED.CAP", Bytes());
  Press(SCAN_END);
  Advance(1000);
  SaveScreenshot("kiv_flash_long_list");
  Read();
  EXPECT_TRUE(Shows(kUpdateQuestion));
}

TEST_F(KivFlashTest, WarnsAboutDiskEncryptionFirst) {
  stick.Put(u"X.CAP", capsule);
  PowerOn();
  const uefi::VariableKey key = {SetupVariable::kName, SetupVariable::kGuid};
  uefi::Variable setup = *uefi::ReadVariable(key);
  setup.data[SetupVariable::kSecurityDeviceEnabled] = 1;
  setup.data[SetupVariable::kSecurityDeviceAbsent] = 0;
  uefi::WriteVariable(key, setup.attributes, setup.data);
  OpenUpdater();
  Enter();
  EXPECT_TRUE(Shows(u"Important Notice!!!"));
  Click(u"No");
  EXPECT_TRUE(Shows(u"File Path: fs0:\\"));
}

TEST_F(KivFlashTest, CanBeLeftWithoutAnyDrive) {
  stick.Unplug();
  OpenUpdater();
  Press(SCAN_ESC);
  Click(u"Yes");
  EXPECT_EQ(Focused(), u"Kiv Flash 3");
}

}  // namespace
}  // namespace vorq::update
