// The boot manager's picture of the Boot#### and Driver#### variables, read once per boot.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/instance.h"
#include "contracts/load_option.h"
#include "uefi/variable.h"

namespace vorq::post {

inline constexpr uefi::VariableKey kBootOrder{u"BootOrder"};
inline constexpr uefi::VariableKey kDriverOrder{u"DriverOrder"};
inline constexpr uefi::VariableKey kBootCurrent{u"BootCurrent"};

using OptionOrder = std::vector<uint16_t>;

struct BbsDeviceEntry {
  uint16_t bbs_index = 0;
  String name;
};

// Its description is the name that is shown, and is never stored back.
struct BootOptionEntry : LoadOption {
  bool IsLegacy() const { return GetBbsDeviceType(path).has_value(); }

  uint16_t number = 0;
  String variable_name;

  // A legacy option stands for a group of LegacyDevOrder.
  size_t group_offset = 0;
  std::vector<BbsDeviceEntry> devices;
};

// In the order in which the firmware lists the variables.
class OptionList {
 public:
  std::vector<BootOptionEntry> entries;
  // The highest number that no option has. It stands for "disabled" in the cached order.
  uint16_t placeholder = UINT16_MAX;

  BootOptionEntry* Find(uint16_t number);
  void ChoosePlaceholder();

  // Every option: the active ones of `stored` in its order, the other active ones, the inactive.
  OptionOrder CompleteOrder(std::span<const uint16_t> stored) const;

  // A removal is an edit like any other: saving makes it final, discarding undoes it.
  void Remove(uint16_t number);
  void DeleteRemovedVariables();
  void RestoreRemoved();

 private:
  struct Removal {
    size_t position;
    BootOptionEntry entry;
  };

  std::vector<Removal> removals_;
};

struct BootOptions : Instance<BootOptions> {
  OptionList boot;
  OptionList drivers;
  // The legacy option whose group the legacy order page shows.
  std::optional<uint16_t> current_bbs_number;
};

// Builds both lists and the boot hot keys, and rewrites the stored orders to hold every option.
// Malformed options are left out.
EFI_STATUS LoadBootOptions();
EFI_STATUS SaveBootOrder();
void SaveDriverOrder();

// Null when there is no such option.
BootOptionEntry* FindBootOption(uint16_t number);
BootOptionEntry* FindDriverOption(uint16_t number);

// Empty when the variable is missing.
OptionOrder ReadStoredOrder(const uefi::VariableKey& key);
// With the edits made in setup, and placeholders for disabled options.
OptionOrder CachedBootOrder();

// For a legacy option, the name of the device that boots first.
String GetBootOptionDisplayName(const BootOptionEntry& option);

// The actions of the setup pages; each confirms with a box. A legacy option is never deleted.
EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);

// The number in a variable name made of `prefix` and four hexadecimal digits, in either case.
std::optional<uint16_t> ParseOptionNumber(StringView name, StringView prefix);

}  // namespace vorq::post
