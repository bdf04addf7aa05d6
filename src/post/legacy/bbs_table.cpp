#include "post/legacy/bbs_table.h"

#include "uefi/protocol.h"

namespace vorq::post {

Result<EFI_LEGACY_BIOS_PROTOCOL*> LocateLegacyBios() {
  return uefi::LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
}

Result<BbsTable> BbsTable::Open() {
  EFI_LEGACY_BIOS_PROTOCOL* bios = TRY(LocateLegacyBios());
  uint16_t channel_count = 0;
  HDD_INFO* channels = nullptr;
  uint16_t entry_count = 0;
  BBS_TABLE* entries = nullptr;
  TRY(bios->GetBbsInfo(bios, &channel_count, &channels, &entry_count, &entries));
  BbsTable table;
  if (entries != nullptr) table.entries_ = {entries, entry_count};
  if (channels != nullptr) table.channels_ = {channels, channel_count};
  return table;
}

BBS_TABLE* BbsTable::Find(size_t index) const {
  return index < entries_.size() ? &entries_[index] : nullptr;
}

std::optional<uefi::DevicePath> BbsTable::PathOf(size_t index) const {
  const BBS_TABLE* entry = Find(index);
  if (entry == nullptr || entry->DeviceHandle == nullptr) return std::nullopt;
  Result<uefi::DevicePath> path = uefi::DevicePath::OfHandle(entry->DeviceHandle);
  if (!path) return std::nullopt;
  return *std::move(path);
}

// Entry 0 is the floppy drive; each channel's master and slave follow.
std::optional<uint16_t> BbsTable::IdentifyWord(size_t index, size_t word) const {
  if (index == 0 || (index - 1) / 2 >= channels_.size()) return std::nullopt;
  const uint16_t value = channels_[(index - 1) / 2].IdentifyDrive[(index - 1) % 2][word];
  return value;
}

}  // namespace vorq::post
