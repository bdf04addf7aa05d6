// Each firmware call on the roads of boot, setup and save fails in turn, the variable store fills
// up, and the power is cut in a save.
#include <gmock/gmock.h>

#include <ranges>
#include <span>

#include "contracts/setup_variable.h"
#include "fake/faults.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "native/whole/machine.h"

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
                                          "GetTime"};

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
  static void Sweep(size_t sample, void (*approach)(Machine&), void (*road)(Machine&)) {
    const std::vector<Call> calls = CallsOf(approach, road);
    std::printf("The road has %zu calls\n", calls.size());
    const std::vector<size_t> cases = CasesOf(calls.size(), sample, GetParam(), kParts);
    for (size_t ordinal = 0; ordinal < cases.size(); ++ordinal) {
      const auto [service, nth] = calls[cases[ordinal]];
      // The cases of a part, evenly spaced in the road, take the errors in turn.
      const EFI_STATUS error = kErrors[(GetParam() + ordinal) % std::size(kErrors)];
      SCOPED_TRACE(testing::Message()
                   << "call " << nth << " of " << service << " fails with 0x" << std::hex << error);
      Machine machine;
      approach(machine);
      machine.firmware.faults().Fail(service, error, nth);
      EXPECT_NO_THROW(road(machine));
      machine.ExpectNextStartBoots();
    }
  }

 private:
  static std::vector<Call> CallsOf(void (*approach)(Machine&), void (*road)(Machine&)) {
    Machine machine;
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
