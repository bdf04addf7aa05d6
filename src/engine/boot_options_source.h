// What the cache and the save need to know of the boot manager's load options.
#pragma once

#include <optional>
#include <vector>

#include "base/bytes.h"

namespace vorq::engine {

enum class OptionList : uint8_t { Boot, Driver };

struct OptionState {
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kHidden = 0x8;

  bool active() const { return (attributes & kActive) != 0; }
  bool hidden() const { return (attributes & kHidden) != 0; }

  uint16_t number = 0;
  uint32_t attributes = 0;
};

// A boot option that stands for a group of legacy devices.
struct LegacyOptionState {
  size_t group_offset = 0;  // In the cached LegacyDevOrder.
  std::vector<uint16_t> bbs_indices;
};

class BootOptionsSource {
 public:
  virtual ~BootOptionsSource() = default;

  // In list order; empty until the options have been loaded.
  virtual std::vector<OptionState> Options(OptionList list) const = 0;
  // The number that stands for a disabled entry in the cached orders.
  virtual uint16_t PlaceholderNumber(OptionList list) const = 0;
  virtual void SetAttributes(OptionList list, const OptionState& option) = 0;
  // Deletes the variables of the options that the user took out of the lists.
  virtual EFI_STATUS DeleteRemovedOptions() = 0;
  // Puts those options back instead.
  virtual void RestoreRemovedOptions() = 0;

  // Nothing for a UEFI option.
  virtual std::optional<LegacyOptionState> FindLegacyOption(uint16_t number) const = 0;
  // The option whose group the legacy order page shows.
  virtual std::optional<LegacyOptionState> CurrentBbsBootOption() const = 0;
  virtual void SetGroupOffset(uint16_t number, size_t offset) = 0;
  // With its end node; empty when the legacy BIOS gives the device no handle.
  virtual Bytes GetBbsDevicePath(uint16_t bbs_index) const = 0;

  // Both give a LegacyDevOrder value, or an empty one when they can make none.
  virtual Bytes ConvertDefaultLegacyDevOrder(ByteView default_order) = 0;
  virtual Bytes SyncLegacyDevOrderToBootOrder(ByteView source) = 0;
};

}  // namespace vorq::engine
