#include "storage/volume_table.h"

#include <algorithm>

#include "base/format.h"
#include "uefi/device_path.h"
#include "uefi/protocol.h"

namespace vorq::storage {
namespace {

bool IsUsb(EFI_HANDLE volume) {
  const uefi::DevicePath path = uefi::DevicePath::OfHandle(volume).ValueOr({});
  bool is_usb = false;
  for (const uefi::DevicePathNode& node : path.Nodes()) {
    if (node.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return false;
    if (node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP)) {
      is_usb = true;
    } else if (node.Type() == MESSAGING_DEVICE_PATH || node.Type() == END_DEVICE_PATH_TYPE) {
      break;
    }
  }
  return is_usb;
}

Result<uint64_t> SizeInMiB(EFI_HANDLE volume) {
  return TRY(TRY(uefi::File::OpenVolume(volume)).Volume()).size / kMiB;
}

StringView TrimChar(StringView text, char16_t character) {
  while (text.starts_with(character)) text.remove_prefix(1);
  while (text.ends_with(character)) text.remove_suffix(1);
  return text;
}

bool IsListed(const uefi::FileInfo& entry, std::span<const StringView> patterns) {
  if (entry.name == u".") return false;
  return entry.IsFolder() || std::ranges::any_of(patterns, [&](StringView pattern) {
           return entry.name.contains(pattern);
         });
}

}  // namespace

EFI_STATUS VolumeTable::RefreshVolumeTable() {
  FreeVolumeTable();
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const Result<uint64_t> size = SizeInMiB(handle);
    Volume volume = {handle, Format(u"fs%d:\\", volumes_.size())};
    volume.label = size ? Format(u"%s [%d MB]", volume.name, *size) : volume.name;
    if (IsUsb(handle)) {
      volume.usb_label =
          size ? Format(u"fs%d:\\ [USB %d MB]", usb_volumes_.size(), *size) : volume.name;
      usb_volumes_.push_back(volume);
    }
    volumes_.push_back(std::move(volume));
  }
  return volumes_.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void VolumeTable::FreeVolumeTable() { *this = {}; }

Result<std::pair<uefi::File, StringView>> VolumeTable::Locate(StringView path) const {
  const uint64_t index = ParseVolumeIndex(path);
  const size_t name_start = path.find(u'\\');
  if (index >= volumes_.size() || name_start == StringView::npos) return EFI_NOT_FOUND;
  return std::pair(TRY(uefi::File::OpenVolume(volumes_[index].handle)), path.substr(name_start));
}

Result<uefi::File> VolumeTable::OpenVolumeFile(StringView path, uint64_t mode) const {
  const auto [root, inner] = TRY(Locate(path));
  return root.Open(inner, mode);
}

Result<Buffer> VolumeTable::ReadWholeFile(StringView path) const {
  Buffer content = TRY(TRY(OpenVolumeFile(path)).ReadAll());
  if (content.empty()) return EFI_END_OF_FILE;
  return content;
}

Result<PendingFile> VolumeTable::CreatePendingFile(StringView path) const {
  auto [root, inner] = TRY(Locate(path));
  return PendingFile::Create(std::move(root), inner);
}

Result<DirListing> VolumeTable::ListDirectory(StringView path,
                                              std::span<const StringView> patterns) const {
  uefi::File folder = TRY(OpenVolumeFile(path));
  DirListing listing;
  while (Result<uefi::FileInfo> entry = folder.ReadEntry()) {
    if (entry->IsFolder()) entry->size = 0;
    if (IsListed(*entry, patterns)) listing.push_back(*std::move(entry));
  }
  return listing;
}

uint64_t ParseVolumeIndex(StringView path) {
  StringView number = path.substr(0, path.find(u':'));
  for (const char16_t padding : StringView(u"fs ")) number = TrimChar(number, padding);
  number = number.substr(0, number.find_first_not_of(u"0123456789"));
  return number.empty() ? 0 : ParseUnsigned(number).value_or(UINT64_MAX);
}

}  // namespace vorq::storage
