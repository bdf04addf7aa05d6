/*
 * Builds the simulated board that the whole-program tests drive. The constructor stores four boot
 * options and remembers their bytes; Restart then has to run before StartPost, because it finds
 * the protocol that StartPost calls. The expectations compare the stored options with the
 * remembered ones after whatever a test did.
 */
#include "native/whole/machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake/faults.h"
#include "fake/runner.h"
#include "reference_board/adapter_forms/adapter_forms.h"
#include "reference_board/drive_array/drive_array.h"
#include "reference_board/fan_chip/fan_chip.h"
#include "reference_board/inventory/inventory.h"
#include "reference_board/sensors/sensors.h"
#include "uefi/protocol.h"

namespace vorq::test {
namespace {

constexpr uint16_t kOptions = 4;
constexpr size_t kAnimatedPolls = 20;

// The attributes come first and little-endian, so the active bit is in byte 0: 0x09 becomes 0x08.
Bytes WithoutActiveBit(Bytes option) {
  if (!option.empty()) option[0] &= ~kLoadOptionActive;
  return option;
}

}  // namespace

size_t Knob(const char* name, size_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoull(text, nullptr, 0) : otherwise;
}

std::vector<size_t> CasesOf(size_t count, size_t sample, size_t part, size_t parts) {
  // The added 1 keeps the default step above zero when count is below sample. For 100 cases, a
  // sample of 10 and 2 parts, the step is 11: part 0 takes 0, 22, 44 and so on, part 1 takes 11,
  // 33, 55.
  const size_t step = Knob("VORQ_SWEEP_STEP", count / sample + 1);
  std::vector<size_t> cases;
  for (size_t next = part * step; next < count; next += parts * step) cases.push_back(next);
  return cases;
}

Machine::Machine() {
  firmware.runner().LimitWaitForAnimations(kAnimatedPolls);
  AddBootOption(u"One");
  AddBootOption(u"Tool", kLoadOptionActive | kLoadOptionHidden);
  AddBootOption(u"Two");
  AddBootOption(u"Three");
  for (uint16_t number = 0; number < kOptions; ++number) {
    options_.push_back(WithoutActiveBit(Stored(BootOptionName(number))));
  }
}

void Machine::Restart() {
  firmware.faults().Clear();
  Reboot();
  booted.clear();
  Add<board::FanChip>();
  Add<board::Sensors>();
  Add<board::Inventory>();
  Add<board::AdapterForms>();
  Add<board::DriveArray>();
  FitMore();
  PowerOn();
  post_manager_ = uefi::FindProtocol<PostManagerProtocol>();
}

void Machine::StartPost() {
  firmware.runner().Start([this] { post_manager_->PostBootMain(); });
}

void Machine::EnterAdvancedMode() {
  EnterSetup();
  if (InSetup() && !Shows(u"Main")) Press(SCAN_F7);
}

bool Machine::Running() { return firmware.runner().running() && booted.empty(); }

void Machine::ExpectOptionsIntact() {
  // Reordering passes, as in 2, 0, 1, 3, but a lost or doubled number fails.
  EXPECT_THAT(ToElements<uint16_t>(Stored(u"BootOrder")),
              testing::UnorderedElementsAre(0, 1, 2, 3));
  for (uint16_t number = 0; number < kOptions; ++number) {
    EXPECT_EQ(WithoutActiveBit(Stored(BootOptionName(number))), options_[number]);
  }
}

void Machine::ExpectNextStartBoots() {
  // Restart empties booted, so an earlier boot can't satisfy the wait below.
  Restart();
  StartPost();
  EXPECT_TRUE(firmware.runner().RunUntil([this] { return !booted.empty(); }));
  ExpectOptionsIntact();
}

}  // namespace vorq::test
