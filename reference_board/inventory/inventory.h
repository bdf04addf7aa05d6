// What is fitted to the board: the processor, its clocks, the memory modules and the chipset.
#pragma once

#include <string>
#include <vector>

#include "base/instance.h"
#include "contracts/board_sensors.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The processor's name and the memory's size are the machine's own, unless the settings
// "processor_name" and "memory_mb" give others. The memory is two equal modules, which offer the
// profiles of the setting "memory_profiles" (bits; both by default).
class Inventory : public Instance<Inventory> {
 public:
  EFI_STATUS Start();

 private:
  EFI_STATUS DescribeDimm(uint32_t slot, DimmInfoRecord& record) const;
  EFI_STATUS ApplyProfile(uint8_t option);
  // Takes up the stored profile: its option, its name and its clock.
  void LoadProfile();

  std::string processor_name_;
  uint8_t profile_option_ = MemoryProfileProtocol::kNoOption;
  BoardClockProtocol clocks_ = {};
  CpuBrandRecord brand_record_ = {};
  CpuBrandProtocol brand_ = {};
  DimmInfoProtocol dimms_ = {};
  MemoryProfileProtocol profiles_ = {};
  // The emulated chipset is on the root bus, behind no bridge.
  ChipsetLinkRecord link_record_ = {.reserved = {}, .bridge = ChipsetLinkRecord::kNoBridge};
  ChipsetLinkProtocol link_ = {.reserved = {}, .link = &link_record_};
  std::vector<uefi::InstalledProtocol> installed_;
};

}  // namespace vorq::board
