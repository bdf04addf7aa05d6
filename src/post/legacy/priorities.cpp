#include "post/legacy/priorities.h"

#include "post/legacy/bbs_table.h"
#include "post/legacy/device_order.h"
#include "post/post.h"

namespace vorq::post {
namespace {

void ForgetRanks(const BbsTable& table) {
  for (BBS_TABLE& entry : table.entries()) {
    if (entry.BootPriority < BBS_DO_NOT_BOOT_FROM) entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

// Bars the option's disabled devices, and gives the next ranks to those whose priority `may_rank`
// accepts. False when the option's group cannot be read.
bool RankGroup(const BbsTable& table, const BootOptionEntry& option, uint16_t& next_rank,
               bool (*may_rank)(uint16_t priority)) {
  const std::optional<LegacyDevOrderGroup> group = StoredGroupOf(option);
  if (!group) return false;
  for (const BbsDeviceEntry& device : option.devices) {
    BBS_TABLE* entry = table.Find(device.bbs_index);
    if (entry != nullptr && !group->Contains(device.bbs_index)) {
      entry->BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
  }
  for (const uint16_t index : group->entries) {
    BBS_TABLE* entry = LegacyDevOrderGroup::IsEnabled(index) ? table.Find(index) : nullptr;
    if (entry != nullptr && may_rank(entry->BootPriority)) entry->BootPriority = next_rank++;
  }
  return true;
}

const BootOptionEntry* FindLegacyOption(const OptionList& list, uint16_t number) {
  const BootOptionEntry* option = list.Find(number);
  return option != nullptr && option->IsLegacy() ? option : nullptr;
}

void GetBbsGroupDevices(const BbsTable& table, uint16_t& next_rank, const BootOptionEntry& option) {
  RankGroup(table, option, next_rank,
            [](uint16_t priority) { return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM; });
}

void ApplyBbsPriorities(const BbsTable& table, const OptionList& list, uint16_t next_rank) {
  const auto unranked = [](uint16_t priority) { return priority == BBS_UNPRIORITIZED_ENTRY; };
  for (const uint16_t number : ReadStoredOrder(kBootOrder)) {
    const BootOptionEntry* option = FindLegacyOption(list, number);
    if (option != nullptr && !RankGroup(table, *option, next_rank, unranked)) return;
  }
}

}  // namespace

EFI_STATUS UpdateBbsPriorityForBoot(const OptionList& list, const BootOptionEntry& option,
                                    std::span<const uint16_t> order) {
  const BbsTable table = TRY(BbsTable::Open());
  ForgetRanks(table);
  uint16_t next_rank = 0;
  for (const uint16_t number : order.empty() ? std::span(&option.number, 1) : order) {
    if (const BootOptionEntry* legacy = FindLegacyOption(list, number)) {
      GetBbsGroupDevices(table, next_rank, *legacy);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS SetBbsBootPriority(const OptionList& list, const BootOptionEntry& option,
                              size_t device) {
  const BbsTable table = TRY(BbsTable::Open());
  if (device >= option.devices.size()) return EFI_INVALID_PARAMETER;
  BBS_TABLE* chosen = table.Find(option.devices[device].bbs_index);
  if (chosen == nullptr) return EFI_NOT_FOUND;
  ForgetRanks(table);
  chosen->BootPriority = 0;
  ApplyBbsPriorities(table, list, 1);
  return EFI_SUCCESS;
}

void BootRemainingBbsGroupDevices(Post& post) {
  const auto bios = LocateLegacyBios();
  const auto current = uefi::ReadVariableAs<uint16_t>(kBootCurrent);
  if (!bios || !current || !BbsTable::Open()) return;
  const BootOptionEntry* option = FindLegacyOption(post.boot_options().boot, *current);
  if (option == nullptr) return;
  for (size_t tried = 1; tried < option->devices.size(); ++tried) {
    (*bios)->LegacyBoot(*bios, option->path.Get(), 0, nullptr);
  }
}

}  // namespace vorq::post
