// Each firmware call on the roads of boot and save fails in turn, and the power is cut in a save.
#include <gmock/gmock.h>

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
    for (const size_t index : CasesOf(calls.size(), sample, GetParam(), kParts)) {
      const auto [service, nth] = calls[index];
      SCOPED_TRACE(testing::Message() << "call " << nth << " of " << service << " fails");
      Machine machine;
      approach(machine);
      machine.firmware.faults().Fail(service, kErrors[index % std::size(kErrors)], nth);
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
    for (const std::string_view service : kServices) {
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

TEST_P(FailingFirmwareTest, APowerCutInASaveLosesNoOption) {
  const size_t step = Knob("VORQ_SWEEP_STEP", 7);
  for (size_t nth = 1 + GetParam() * step;; nth += kParts * step) {
    SCOPED_TRACE(testing::Message() << "cut before write " << nth);
    Machine machine;
    PrepareSave(machine);
    machine.firmware.faults().CutPowerAt("SetVariable", nth);
    machine.Enter();
    ASSERT_TRUE(machine.WasReset());
    if (machine.firmware.faults().struck().empty()) break;
    std::printf("Cut before write %zu\n", nth);
    machine.ExpectNextStartBoots();
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, FailingFirmwareTest, testing::Range<size_t>(0, kParts));

}  // namespace
}  // namespace vorq::test
