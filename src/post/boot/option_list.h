// A list of load options: the boot options, or the driver options.
#pragma once

#include <span>
#include <vector>

#include "contracts/load_option.h"

namespace vorq::post {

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
  const BootOptionEntry* Find(uint16_t number) const;
  void ChoosePlaceholder();

  // Every option: the active ones of `stored` in its order, the other active ones, the inactive.
  OptionOrder CompleteOrder(std::span<const uint16_t> stored) const;

  // A removal is an edit like any other: saving makes it final, discarding undoes it.
  void Remove(uint16_t number);
  EFI_STATUS DeleteRemovedVariables();
  void RestoreRemoved();

 private:
  struct Removal {
    size_t position;
    BootOptionEntry entry;
  };

  std::vector<Removal> removals_;
};

}  // namespace vorq::post
