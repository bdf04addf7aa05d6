// The variables that the engine knows by their position in the setup database.
#pragma once

#include <cstdint>

namespace vorq::engine {

using VariableIndex = uint32_t;

inline constexpr VariableIndex kVarIndexSetup = 0;
inline constexpr VariableIndex kVarIndexLanguage = 1;
inline constexpr VariableIndex kVarIndexBootTimeout = 2;
inline constexpr VariableIndex kVarIndexUserDefaults = 3;
inline constexpr VariableIndex kVarIndexOwnerEntries = 4;  // Rows that a form owner lists.
inline constexpr VariableIndex kVarIndexEngineSetup = 5;
inline constexpr VariableIndex kVarIndexHddSecurity = 6;
inline constexpr VariableIndex kVarIndexBootOrder = 7;
inline constexpr VariableIndex kVarIndexLegacyDevOrder = 8;
inline constexpr VariableIndex kVarIndexDeleteBootOption = 9;
inline constexpr VariableIndex kVarIndexAddBootOption = 10;
inline constexpr VariableIndex kVarIndexBootOptionCount = 11;
inline constexpr VariableIndex kVarIndexBootMenuEntryCount = 12;
inline constexpr VariableIndex kVarIndexBootOptionScratch = 13;
inline constexpr VariableIndex kVarIndexLegacyGroupDeviceCount = 15;
inline constexpr VariableIndex kVarIndexSetupAction = 17;
inline constexpr VariableIndex kVarIndexDynamicPageCount = 18;
inline constexpr VariableIndex kVarIndexHealthControllerCount = 20;
inline constexpr VariableIndex kVarIndexDriverOptionCount = 22;
inline constexpr VariableIndex kVarIndexDriverOrder = 23;
inline constexpr VariableIndex kVarIndexAddDriverOption = 24;
inline constexpr VariableIndex kVarIndexDeleteDriverOption = 25;
// The last of the indices after the driver options that hold counts and working values.
inline constexpr VariableIndex kVarIndexLastWorkingValue = 30;

// A fixed set of indices below 64.
class VariableIndexSet {
 public:
  template <typename... Indices>
  constexpr explicit VariableIndexSet(Indices... indices)
      : bits_((uint64_t{0} | ... | (uint64_t{1} << indices))) {}

  constexpr VariableIndexSet WithRange(VariableIndex first, VariableIndex last) const {
    VariableIndexSet wider = *this;
    for (VariableIndex index = first; index <= last; ++index) wider.bits_ |= uint64_t{1} << index;
    return wider;
  }
  constexpr bool Contains(VariableIndex index) const {
    return index < kCapacity && (bits_ >> index & 1) != 0;
  }

 private:
  static constexpr VariableIndex kCapacity = 64;

  uint64_t bits_;
};

}  // namespace vorq::engine
