#include "post/legacy/device_order.h"

#include <algorithm>

#include "contracts/setup_services.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "post/legacy/bbs_table.h"
#include "post/legacy/device_names.h"
#include "strings/boot.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using Group = LegacyDevOrderGroup;
using uefi::DevicePath;

constexpr uefi::VariableKey kDisabledDevs{kDisabledDevsName, kDisabledDevsGuid};
// For the forms: the number of groups, and the number of devices in the group being shown.
constexpr uefi::VariableKey kLegacyDev{u"LegacyDev", kLegacyDevOrderGuid};
constexpr uefi::VariableKey kLegacyGroup{u"LegacyGroup", kLegacyDevOrderGuid};

bool CoverWholeValue(std::span<const Group> groups, ByteView value) {
  return (groups.empty() ? 0 : groups.back().offset + groups.back().byte_size()) == value.size();
}

std::optional<DevicePath> FirstDevicePath(const BbsTable& table, const Group& group) {
  if (group.entries.empty()) return std::nullopt;
  return table.PathOf(Group::BbsIndex(group.entries.front()));
}

// Several options of one type are told apart by a second path, that of their first device.
bool BootOptionMatchesHandle(const BootOptionEntry& option, const Group& group,
                             const std::optional<DevicePath>& device) {
  if (option.further_paths.empty() || !device) return true;
  const Result<DevicePath> second = DevicePath::Parse(option.further_paths);
  return (second && *second == *device) || device->Get()->Type == group.type;
}

// A device without a path cannot be listed, and so stays disabled.
bool IsDeviceInDisabledDevs(const std::optional<DevicePath>& device) {
  if (!device) return true;
  const Bytes paths = uefi::GetVariableCopy(kDisabledDevs).ValueOr({});
  ByteView rest = paths;
  while (const Result<DevicePath> path = DevicePath::Parse(rest)) {
    if (*path == *device) return true;
    rest = rest.subspan(path->View().size());
  }
  return false;
}

bool IsUsbDevicePath(const std::optional<DevicePath>& path) {
  return path && (path->Find(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
                  path->Find(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
                  path->Find(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP));
}

// A table index may have passed to another device since it was disabled, so the device's path
// decides. The devices that stay disabled go last.
void ReviewDisabledEntries(const BbsTable& table, Group& group) {
  for (uint16_t& entry : group.entries) {
    const uint8_t index = Group::BbsIndex(entry);
    if ((entry & Group::kDisabledBits) != Group::kDisabledBits) continue;
    if (group.type == BBS_EMBED_NETWORK || !IsDeviceInDisabledDevs(table.PathOf(index))) {
      entry = index;
    }
  }
  for (auto place = group.entries.begin(); place != group.entries.end(); ++place) {
    const auto enabled = std::find_if(place, group.entries.end(), Group::IsEnabled);
    if (enabled != group.entries.end()) std::iter_swap(place, enabled);
  }
}

struct Pairing {
  BootOptionEntry* option;
  Group group;
};

// Takes the options that have no group out of `order`.
Result<std::vector<Pairing>> PairOptionsWithGroups(OptionList& list, const BbsTable& table,
                                                   ByteView stored, OptionOrder& order) {
  std::vector<Group> groups = ReadLegacyGroups(stored);
  const bool well_formed = CoverWholeValue(groups, stored);
  std::vector<Pairing> pairs;
  for (const uint16_t number : std::exchange(order, {})) {
    BootOptionEntry* option = list.Find(number);
    if (option == nullptr) continue;
    if (const std::optional<uint16_t> type = GetBbsDeviceType(option->path)) {
      const auto match = std::ranges::find_if(groups, [&](const Group& group) {
        return !group.entries.empty() && group.type == *type &&
               BootOptionMatchesHandle(*option, group, FirstDevicePath(table, group));
      });
      if (match == groups.end() && !well_formed) return EFI_VOLUME_CORRUPTED;
      if (match == groups.end()) continue;
      pairs.push_back({option, std::move(*match)});
      groups.erase(match);
    }
    order.push_back(number);
  }
  return pairs;
}

EFI_STATUS PublishGroupCount(size_t count) {
  uefi::WriteVariable(kLegacyDev, uefi::kVolatile, BytesOf(static_cast<uint16_t>(count)));
  return uefi::WriteVariable(kLegacyGroup, uefi::kVolatile, BytesOf(uint16_t{0}));
}

}  // namespace

std::optional<Group> StoredGroupOf(const BootOptionEntry& option) {
  return ReadLegacyGroup(uefi::GetVariableCopy(kLegacyDevOrder).ValueOr({}), option.group_offset);
}

std::optional<Group> CachedGroupOf(engine::VariableCache& cache, const BootOptionEntry& option) {
  return ReadLegacyGroup(cache.GetVariableByIndex(engine::kVarIndexLegacyDevOrder),
                         option.group_offset);
}

EFI_STATUS RebuildLegacyDevOrder(OptionList& list, uefi::Hardware& hardware) {
  const BbsTable table = TRY(BbsTable::Open());
  const Result<uefi::Variable> stored = uefi::ReadVariable(kLegacyDevOrder);
  OptionOrder order = ReadStoredOrder(kBootOrder);
  if (!stored || order.empty()) return PublishGroupCount(0);

  std::vector<Pairing> pairs = TRY(PairOptionsWithGroups(list, table, stored->data, order));
  Bytes rebuilt;
  for (auto& [option, group] : pairs) {
    ReviewDisabledEntries(table, group);
    option->group_offset = AppendLegacyGroup(rebuilt, group);
    option->devices.clear();
    for (const uint16_t entry : group.entries) {
      const uint8_t index = Group::BbsIndex(entry);
      option->devices.push_back({index, GetBbsDeviceName(hardware, table, index)});
    }
  }
  uefi::WriteVariable(kLegacyDevOrder, stored->attributes, rebuilt);
  uefi::WriteVariable(kBootOrder, uefi::kStoredRuntime, ElementBytes(order));
  return PublishGroupCount(pairs.size());
}

Result<Bytes> SyncLegacyDevOrderToBootOrder(OptionList& list, ByteView source) {
  TRY(BbsTable::Open());
  const OptionOrder order = ReadStoredOrder(kBootOrder);
  if (order.empty()) return EFI_NOT_FOUND;

  std::vector<Group> groups = ReadLegacyGroups(source);
  Bytes synced;
  for (const uint16_t number : order) {
    BootOptionEntry* option = list.Find(number);
    if (option == nullptr || option->devices.empty()) continue;
    const auto match = std::ranges::find_if(groups, [option](const Group& group) {
      return group.type == GetBbsDeviceType(option->path) &&
             std::ranges::count(group.entries, option->devices.front().bbs_index,
                                Group::BbsIndex) != 0;
    });
    if (match == groups.end()) continue;
    option->group_offset = AppendLegacyGroup(synced, *match);
    groups.erase(match);
  }
  synced.resize(source.size());

  const Bytes stored = uefi::GetVariableCopy(kLegacyDevOrder).ValueOr({});
  if (!SameBytes(Slice(ByteView(synced), 0, stored.size()).ValueOr({}), stored)) {
    uefi::BroadcastProtocolGuid(kBootOrderChangedSignal);
  }
  return synced;
}

std::optional<Bytes> ConvertDefaultLegacyDevOrder(ByteView defaults) {
  const Result<BbsTable> table = BbsTable::Open();
  const Result<Bytes> stored = uefi::GetVariableCopy(kLegacyDevOrder);
  if (!table || !stored || stored->size() != defaults.size()) return std::nullopt;

  const std::vector<Group> default_groups = ReadLegacyGroups(defaults);
  const auto on_usb = [&table](const Group& group) {
    return IsUsbDevicePath(FirstDevicePath(*table, group));
  };
  Bytes converted;
  for (const Group& group : ReadLegacyGroups(*stored)) {
    // USB disks form a group of their own, of the same type as the internal ones.
    const auto match = std::ranges::find_if(default_groups, [&](const Group& other) {
      return other.type == group.type &&
             (group.type != BBS_HARDDISK || on_usb(other) == on_usb(group));
    });
    if (match != default_groups.end()) {
      AppendLegacyGroup(converted, *match);
    } else if (!CoverWholeValue(default_groups, defaults)) {
      return std::nullopt;
    }
  }
  return converted.size() == stored->size() ? converted : *stored;
}

BootOptionEntry* SelectBbsBootOption(BootOptions& options, size_t n) {
  for (const BootOptionEntry& option : options.boot.entries) {
    if (option.IsLegacy() && !option.hidden() && n-- == 0) {
      options.current_bbs_number = option.number;
      break;
    }
  }
  return CurrentBbsBootOption(options);
}

BootOptionEntry* CurrentBbsBootOption(BootOptions& options) {
  const std::optional<uint16_t> number = options.current_bbs_number;
  return number ? options.boot.Find(*number) : nullptr;
}

std::optional<String> GetBbsGroupName(engine::VariableCache& cache, const BootOptionEntry& option) {
  const std::optional<Group> group = CachedGroupOf(cache, option);
  if (!group || group->entries.empty()) return std::nullopt;
  const uint16_t first = group->entries.front();
  if (!Group::IsEnabled(first)) return engine::GetOwnString(strings::kDisabledInBbsOrder);
  const auto device = std::ranges::find(option.devices, first, &BbsDeviceEntry::bbs_index);
  return device != option.devices.end() ? device->name : option.description;
}

}  // namespace vorq::post
