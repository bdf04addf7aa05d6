// Each firmware call (a service, or a protocol member) on the roads of boot, setup, save and
// update fails in turn, the variable store fills up, and the power is cut in a save.
#include <gmock/gmock.h>

#include <ranges>
#include <span>

#include "base/byte_writer.h"
#include "contracts/board_item_control.h"
#include "contracts/flash_update.h"
#include "contracts/setup_variable.h"
#include "fake/disk.h"
#include "fake/faults.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "native/whole/machine.h"
#include "support/firmware_image.h"
#include "support/scripted_flash_driver.h"
#include "uefi/abi/hob.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::test {
namespace {

namespace field = forms::setup::field;

constexpr size_t kParts = 4;
// Later calls of one service are those of a polling loop.
constexpr size_t kMostCalls = 200;
constexpr EFI_STATUS kErrors[] = {EFI_DEVICE_ERROR, EFI_OUT_OF_RESOURCES, EFI_WRITE_PROTECTED,
                                  EFI_NOT_FOUND};

// The services that a road calls, but for those that poll or draw.
constexpr std::string_view kServices[] = {"GetVariable",
                                          "SetVariable",
                                          "GetNextVariableName",
                                          "AllocatePool",
                                          "AllocatePages",
                                          "LocateProtocol",
                                          "HandleProtocol",
                                          "OpenProtocol",
                                          "LocateHandleBuffer",
                                          "LocateHandle",
                                          "LocateDevicePath",
                                          "InstallProtocolInterface",
                                          "CreateEvent",
                                          "CreateEventEx",
                                          "SetTimer",
                                          "RegisterProtocolNotify",
                                          "LoadImage",
                                          "StartImage",
                                          "GetTime",
                                          "File.OpenVolume",
                                          "File.Open",
                                          "File.GetInfo",
                                          "File.SetPosition",
                                          "File.Read"};

// The protocol members that a road calls, by device and name, but for those that poll or draw.
constexpr std::string_view kMembers[] = {"Display.QueryMode",
                                         "Display.SetMode",
                                         "TextScreen.Reset",
                                         "TextScreen.ClearScreen",
                                         "TextScreen.EnableCursor",
                                         "Keyboard.Reset",
                                         "Volume.ReadSection",
                                         "Hii.ListPackageLists",
                                         "Hii.ExportPackageLists",
                                         "Hii.RegisterPackageNotify",
                                         "Hii.GetPackageListHandle",
                                         "Hii.NewString",
                                         "Hii.GetString",
                                         "Hii.SetString",
                                         "Hii.GetLanguages",
                                         "Hii.ExtractConfig",
                                         "Hii.RouteConfig",
                                         "Hii.BlockToConfig"};

constexpr std::span<const std::string_view> kFailing[] = {kServices, kMembers};

struct Call {
  std::string_view service;
  size_t nth;
};

class FailingFirmwareTest : public testing::TestWithParam<size_t> {
 protected:
  // Takes the road once to count its calls, then on a new machine for each of them.
  template <typename Board = Machine>
  static void Sweep(size_t sample, std::type_identity_t<void (*)(Board&)> approach,
                    std::type_identity_t<void (*)(Board&)> road) {
    const std::vector<Call> calls = CallsOf(approach, road);
    std::printf("The road has %zu calls\n", calls.size());
    const std::vector<size_t> cases = CasesOf(calls.size(), sample, GetParam(), kParts);
    for (size_t ordinal = 0; ordinal < cases.size(); ++ordinal) {
      const auto [service, nth] = calls[cases[ordinal]];
      // The cases of a part, evenly spaced in the road, take the errors in turn.
      const EFI_STATUS error = kErrors[(GetParam() + ordinal) % std::size(kErrors)];
      SCOPED_TRACE(testing::Message()
                   << "call " << nth << " of " << service << " fails with 0x" << std::hex << error);
      Board machine;
      approach(machine);
      machine.firmware.faults().Fail(service, error, nth);
      EXPECT_NO_THROW(road(machine));
      machine.ExpectNextStartBoots();
    }
  }

 private:
  template <typename Board>
  static std::vector<Call> CallsOf(void (*approach)(Board&), void (*road)(Board&)) {
    Board machine;
    approach(machine);
    const fake::Faults before = machine.firmware.faults();
    road(machine);
    std::vector<Call> calls;
    for (const std::string_view service : std::views::join(kFailing)) {
      const size_t count = machine.firmware.faults().calls(service) - before.calls(service);
      for (size_t nth = 1; nth <= std::min(count, kMostCalls); ++nth)
        calls.push_back({service, nth});
    }
    return calls;
  }
};

// Changes a setting and the boot order, and opens the save dialog.
void PrepareSave(Machine& machine) {
  machine.Restart();
  machine.EnterAdvancedMode();
  machine.Open(u"Advanced", {u"CPU Configuration"});
  machine.Choose(u"Virtualization", u"Enabled");
  machine.Open(u"Boot", {u"Boot Option #1"});
  machine.Press(SCAN_DOWN);
  machine.Press(SCAN_DOWN);
  machine.Enter();
  machine.Press(SCAN_F10);
}

void SaveOrBeTold(Machine& machine) {
  machine.Enter();
  if (!machine.WasReset()) {
    EXPECT_TRUE(machine.Shows(u"Not all settings could be saved."));
    return;
  }
  EXPECT_EQ(machine.Stored(field::kVirtualization), 1U);
  EXPECT_THAT(ToElements<uint16_t>(machine.Stored(u"BootOrder")), testing::ElementsAre(2, 1, 0, 3));
}

TEST_P(FailingFirmwareTest, TheMachineBootsOrReachesSetup) {
  Sweep(
      12, [](Machine& machine) { machine.Restart(); },
      [](Machine& machine) {
        machine.StartPost();
        EXPECT_TRUE(machine.firmware.runner().RunUntil(
            [&] { return !machine.booted.empty() || machine.InSetup(); }));
      });
}

TEST_P(FailingFirmwareTest, SetupOpensOrTheMachineBoots) {
  Sweep(
      12, [](Machine& machine) { machine.Restart(); },
      [](Machine& machine) {
        machine.StartPost();
        machine.Press(SCAN_DELETE);
        EXPECT_TRUE(machine.firmware.runner().RunUntil(
            [&] { return !machine.booted.empty() || machine.InSetup(); }));
        machine.firmware.runner().RunUntilIdle();
      });
}

TEST(FailingListingTest, StrikesNoOptionFromTheOrder) {
  Machine machine;
  machine.Restart();
  machine.firmware.faults().FailFrom("GetNextVariableName", EFI_DEVICE_ERROR);
  machine.StartPost();
  EXPECT_TRUE(machine.firmware.runner().RunUntil([&] { return !machine.booted.empty(); }));
  machine.ExpectOptionsIntact();
}

TEST_P(FailingFirmwareTest, NothingPassesForSavedThatWasNot) {
  Sweep(4, PrepareSave, SaveOrBeTold);
}

constexpr StringView kUpdaterTitle = u"VORQ Kiv Flash 3 Utility v03.00";

// A board whose stick holds a capsule, and whose earlier boot phase may have staged it.
class UpdatingMachine : public Machine {
 public:
  UpdatingMachine() { stick.Put(u"X.CAP", capsule_); }

  void FitFlashDriver() {
    incoming.DefineImage(firmware, code_);
    running_ = *uefi::InstalledProtocol::Install<FlashUpdateProtocol>(running);
  }
  void TakeRunningDriverAway() { running_ = {}; }

  // In flash-update boot mode, with the capsule in memory inside an outer one.
  void StageCapsule() {
    staged_ =
        Joined({BytesOf(CapsuleHeader{kOuterCapsuleGuid, sizeof(CapsuleHeader), 0, 0}), capsule_});
    EFI_HOB_HANDOFF_INFO_TABLE handoff = {};
    handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(handoff), 0};
    handoff.BootMode = BOOT_ON_FLASH_UPDATE;
    hobs_ = ByteWriter()
                .Write(handoff)
                .Write(EFI_HOB_UEFI_CAPSULE{
                    {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                    reinterpret_cast<uintptr_t>(staged_.data()),
                    staged_.size()})
                .Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST,
                                              sizeof(EFI_HOB_GENERIC_HEADER), 0})
                .Take();
    uefi::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, hobs_.data());
    uefi::WriteVariable({u"BootFlow", kBootFlowGuid}, uefi::kVolatile,
                        BytesOf(BootFlow::FirmwareUpdate));
  }

  // Flashed, or the user was told why not; and setup goes on after a refusal.
  void ExpectFlashedOrTold() {
    if (incoming.written != 0) {
      EXPECT_EQ(incoming.written, 1);
      if (!WasReset()) {
        EXPECT_TRUE(Shows(u"Update successfully! System will be reset!"));
        Advance(kResetMilliseconds);
      }
      EXPECT_TRUE(WasReset());
      return;
    }
    EXPECT_FALSE(Shows(u"Update successfully! System will be reset!"));
    EXPECT_FALSE(WasReset());
    const bool told = std::ranges::any_of(kRefusals, [](StringView text) { return Shows(text); });
    EXPECT_TRUE(told) << "The screen shows " << testing::PrintToString(Texts());
    if (told) Click(u"Ok");
    EXPECT_TRUE(Shows(kUpdaterTitle));
  }

  fake::Disk& stick = firmware.AddDisk(fake::Bus::Usb);
  ScriptedFlashDriver running{"10"};
  ScriptedFlashDriver incoming{"11"};

 private:
  static constexpr int kResetMilliseconds = 5100;
  static constexpr StringView kRefusals[] = {
      u"Reading failed!", u"Selected file is not a UEFI BIOS!",
      u"Selected file is not a proper BIOS!", u"BIOS update failed!", u"Update failed!"};

  const Bytes code_ = Bytes(64, 'f');
  const Bytes capsule_ = Capsule(
      Volume({File(kFlashDriverFile, EFI_FV_FILETYPE_DRIVER, {Section(EFI_SECTION_PE32, code_)})}));
  Bytes staged_;
  Bytes hobs_;
  uefi::InstalledProtocol running_;
};

// Opens the updater, with the capsule's entry in the file list highlighted.
void PrepareUpdate(UpdatingMachine& machine) {
  machine.Restart();
  machine.FitFlashDriver();
  // Without the internet update, the updater opens on its own page.
  uefi::WriteVariable(BoardItemControl::kKey, uefi::kStored, BytesOf(BoardItemControl{}));
  machine.EnterSetup();
  machine.Open(u"Tools", {u"Kiv Flash 3"});
  machine.Enter();
  machine.Press(SCAN_END);
}

void ReadAndFlash(UpdatingMachine& machine) {
  machine.Enter();
  for (const StringView question : {u"Important Notice!!!", u"Do you want to read this file?",
                                    u"Do you really want to update BIOS?"}) {
    if (machine.Shows(question)) machine.Click(u"Yes");
  }
  machine.ExpectFlashedOrTold();
}

TEST_P(FailingFirmwareTest, NothingPassesForFlashedThatWasNot) {
  Sweep<UpdatingMachine>(8, PrepareUpdate, ReadAndFlash);
}

TEST_P(FailingFirmwareTest, AStagedCapsuleIsFlashedOrSetupIsReached) {
  Sweep<UpdatingMachine>(
      8,
      [](UpdatingMachine& machine) {
        machine.Restart();
        machine.FitFlashDriver();
        machine.StageCapsule();
      },
      [](UpdatingMachine& machine) {
        machine.StartPost();
        machine.firmware.runner().RunUntil([&] {
          return !machine.booted.empty() || machine.WasReset() || machine.Shows(kUpdaterTitle);
        });
        machine.firmware.runner().RunUntilIdle();
        // Without the flow that the board asked for, the start is an ordinary one.
        if (!machine.booted.empty()) {
          EXPECT_EQ(machine.incoming.written, 0);
          return;
        }
        machine.ExpectFlashedOrTold();
        if (machine.WasReset()) return;
        machine.Press(SCAN_ESC);
        machine.Click(u"Yes");
        EXPECT_TRUE(machine.InSetup() && !machine.Shows(kUpdaterTitle));
      });
}

TEST(FailingUpdateTest, AStickPulledOutWhileTheCapsuleIsReadIsTold) {
  UpdatingMachine machine;
  PrepareUpdate(machine);
  machine.firmware.faults().Before("File.Read", [&] { machine.stick.Unplug(); });
  ReadAndFlash(machine);
  // The list still shows the file of the drive that has gone.
  ReadAndFlash(machine);
  machine.Press(SCAN_ESC);
  machine.Click(u"Yes");
  EXPECT_TRUE(machine.InSetup());
  machine.ExpectNextStartBoots();
}

TEST(StagedUpdateTest, WithoutARunningFlashDriverNothingOfTheCapsuleRuns) {
  UpdatingMachine machine;
  machine.Restart();
  machine.FitFlashDriver();
  machine.TakeRunningDriverAway();
  machine.StageCapsule();
  machine.StartPost();
  machine.firmware.runner().RunUntil([&] { return machine.Shows(kUpdaterTitle); });
  machine.firmware.runner().RunUntilIdle();
  EXPECT_TRUE(machine.Shows(u"Update failed!"));
  EXPECT_EQ(machine.incoming.checks, 0);
  EXPECT_EQ(machine.incoming.written, 0);
  EXPECT_FALSE(machine.WasReset());
}

// A store with no room for what changed, or with room for all but the settings, whose variable
// needs room for its name too.
TEST(FullStoreTest, TheUserIsTold) {
  for (const bool room_for_the_rest : {false, true}) {
    SCOPED_TRACE(room_for_the_rest ? "room for all but the settings" : "no room");
    Machine machine;
    PrepareSave(machine);
    const Bytes settings = machine.Stored(SetupVariable::kName, SetupVariable::kGuid);
    machine.firmware.variables().LeaveRoom(room_for_the_rest ? settings.size() : 0);
    machine.Enter();
    EXPECT_FALSE(machine.WasReset());
    EXPECT_TRUE(machine.Shows(u"Not all settings could be saved."));
    EXPECT_EQ(machine.Stored(SetupVariable::kName, SetupVariable::kGuid), settings);
    machine.ExpectNextStartBoots();
  }
}

// Strikes write nth of a save on a new machine, for each nth of this part, until none is struck.
void StrikeEachWrite(size_t part, void (*strike)(fake::Faults&, size_t nth),
                     void (*save)(Machine&)) {
  const size_t step = Knob("VORQ_SWEEP_STEP", 7);
  for (size_t nth = 1 + part * step;; nth += kParts * step) {
    SCOPED_TRACE(testing::Message() << "write " << nth << " is struck");
    Machine machine;
    PrepareSave(machine);
    strike(machine.firmware.faults(), nth);
    save(machine);
    if (machine.firmware.faults().struck().empty()) break;
    machine.ExpectNextStartBoots();
  }
}

TEST_P(FailingFirmwareTest, AStoreThatFillsInASaveIsReported) {
  StrikeEachWrite(
      GetParam(),
      [](fake::Faults& faults, size_t nth) {
        faults.FailFrom("SetVariable", EFI_OUT_OF_RESOURCES, nth);
      },
      SaveOrBeTold);
}

TEST_P(FailingFirmwareTest, APowerCutInASaveLosesNoOption) {
  StrikeEachWrite(
      GetParam(), [](fake::Faults& faults, size_t nth) { faults.CutPowerAt("SetVariable", nth); },
      [](Machine& machine) {
        machine.Enter();
        EXPECT_TRUE(machine.WasReset());
      });
}

INSTANTIATE_TEST_SUITE_P(Parts, FailingFirmwareTest, testing::Range<size_t>(0, kParts));

}  // namespace
}  // namespace vorq::test
