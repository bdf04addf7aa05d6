// Every variable that the driver asks for and an operating system can write holds nonsense.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "fake/runner.h"
#include "fake/variables.h"
#include "native/whole/machine.h"
#include "uefi/variable.h"

namespace vorq::test {
namespace {

constexpr size_t kHuge = 0x8000;
constexpr size_t kUsualSize = 64;

enum class Nonsense { Missing, Short, Huge, Ones, Random };

// These sit at namespace scope because the hook in WritableVariables has to be a plain function
// pointer, which can't capture. They outlive a test, so the list is cleared before each
// collection.
std::vector<fake::Variable> asked_for;
decltype(EFI_RUNTIME_SERVICES::GetVariable) get_variable;

void Tour(Machine& machine) {
  machine.EnterSetup();
  ASSERT_TRUE(machine.InSetup());
  for (const uint16_t key : {SCAN_F6, SCAN_ESC, SCAN_F7, SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT,
                             SCAN_RIGHT, SCAN_F5, SCAN_ESC, SCAN_F10}) {
    machine.Press(key);
  }
  machine.Enter();
}

// With their usual contents. What does not exist, an operating system can create.
std::vector<fake::Variable> WritableVariables() {
  Machine machine;
  machine.Restart();
  asked_for.clear();
  get_variable = std::exchange(machine.firmware.runtime_services().GetVariable,
                               [](auto name, auto guid, auto... rest) {
                                 // Attributes and data are 0 and empty in each key, so only name
                                 // and GUID tell two keys apart, and a variable read repeatedly is
                                 // listed once.
                                 const fake::Variable key{name, *guid, 0, {}};
                                 if (std::ranges::count(asked_for, key) == 0)
                                   asked_for.push_back(key);
                                 return get_variable(name, guid, rest...);
                               });
  Tour(machine);
  std::vector<fake::Variable> writable;
  for (const fake::Variable& key : asked_for) {
    const fake::Variable* found = machine.firmware.variables().Find(key.name, key.guid);
    if (found == nullptr) writable.push_back(key);
    // Non-volatile without runtime access is out of an operating system's reach. A volatile
    // variable stays listed whatever its access, for its name is free until a start publishes it
    // again.
    const bool locked = found != nullptr && (found->attributes & EFI_VARIABLE_NON_VOLATILE) != 0 &&
                        (found->attributes & EFI_VARIABLE_RUNTIME_ACCESS) == 0;
    if (found != nullptr && !locked) writable.push_back(*found);
  }
  return writable;
}

// Seeded with the variable's index, so a failing case repeats with the same bytes. Short gives 1
// byte, Huge 0x8001, and the others the usual size; Missing never gets here.
Bytes Contents(Nonsense kind, size_t usual_size, size_t seed) {
  if (kind == Nonsense::Ones) return Bytes(usual_size, 0xFF);
  Bytes data(kind == Nonsense::Short ? 1 : kind == Nonsense::Huge ? kHuge + 1 : usual_size);
  std::mt19937 random(seed);
  for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
  return data;
}

class HostileVariablesTest : public testing::TestWithParam<Nonsense> {};

TEST_P(HostileVariablesTest, SetupStillOpens) {
  const std::vector<fake::Variable> variables = WritableVariables();
  std::printf("%zu variables\n", variables.size());
  // With 9 variables the default step is 9 / 2 + 1 = 5, which tries indices 0 and 5.
  for (const size_t index : CasesOf(variables.size(), 2)) {
    const fake::Variable& variable = variables[index];
    std::printf("%s\n", Narrow(variable.name).c_str());
    std::fflush(stdout);
    Machine machine;
    // This start stores what a start stores, so the nonsense replaces it afterwards; the second
    // start is the one that meets the nonsense.
    machine.Restart();
    const size_t size = variable.data.empty() ? kUsualSize : variable.data.size();
    machine.firmware.variables().Erase(variable.name, variable.guid);
    if (GetParam() != Nonsense::Missing) {
      machine.firmware.variables().Put(variable.name, variable.guid,
                                       Contents(GetParam(), size, index));
    }
    machine.Restart();
    EXPECT_NO_THROW(Tour(machine));
  }
}

TEST(PlantedVariableTest, GivesWayToTheOneThatIsPublishedAtEachStart) {
  constexpr uefi::VariableKey kKey{u"BootCurrent"};
  fake::Firmware firmware;
  firmware.variables().Put(kKey.name, kKey.vendor, Bytes{9, 9});
  // Success alone would not show that the planted {9, 9} is gone, so the stored bytes are compared
  // too.
  EXPECT_EQ(uefi::WriteVariable(kKey, uefi::kVolatileRuntime, Bytes{1, 0}), EFI_SUCCESS);
  EXPECT_EQ(firmware.variables().Data(kKey.name, kKey.vendor), (Bytes{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileVariablesTest,
                         testing::Values(Nonsense::Missing, Nonsense::Short, Nonsense::Huge,
                                         Nonsense::Ones, Nonsense::Random));

}  // namespace
}  // namespace vorq::test
