#include "post/boot/drive_names.h"

#include <algorithm>

#include "base/format.h"
#include "post/boot/boot_options.h"
#include "post/boot/sata_port.h"
#include "post/boot/short_form_path.h"
#include "post/post.h"
#include "uefi/abi/file_system.h"
#include "uefi/abi/legacy_bios.h"
#include "uefi/controller.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using uefi::DevicePath;

constexpr uint8_t kDiskBuses[] = {MSG_ATAPI_DP, MSG_USB_DP, MSG_SATA_DP, MSG_NVME_NAMESPACE_DP};
constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr size_t kMaxModelLength = 99;

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  const auto* device = uefi::FindProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return device != nullptr ? device->Media : nullptr;
}

bool IsPartition(EFI_HANDLE handle) {
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(handle);
  return media != nullptr && media->LogicalPartition;
}

// The devices with the protocol through which the handle is reached, the nearest first.
std::vector<EFI_HANDLE> AncestorsOf(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const DevicePath path = DevicePath::OfHandle(handle).ValueOr({});
  std::vector<EFI_HANDLE> ancestors;
  DevicePath prefix;
  for (const uefi::DevicePathNode& node : path.Nodes()) {
    const auto located = uefi::LocateDevicePath(protocol, prefix.Append(node));
    if (located && located->remaining.IsEmpty() && located->handle != handle) {
      ancestors.insert(ancestors.begin(), located->handle);
    }
  }
  return ancestors;
}

bool IsDiskNode(const uefi::DevicePathNode& node) {
  return (node.Type() == MESSAGING_DEVICE_PATH &&
          std::ranges::count(kDiskBuses, node.SubType()) != 0) ||
         node.Is(BBS_DEVICE_PATH, BBS_DRIVE_DP);
}

}  // namespace

std::optional<String> FormatDiskSizeSuffix(const DevicePath& path) {
  const auto located = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, path);
  if (!located) return std::nullopt;
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(GetParentDevicePath(located->handle));
  if (media == nullptr || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) {
    return std::nullopt;
  }
  return Format(u" (%dMB) ", media->BlockSize * (media->LastBlock + 1) / kMiB);
}

std::optional<String> GetDeviceNameSuffix(const DevicePath& path) {
  if (std::ranges::none_of(path.Nodes(), IsDiskNode)) return std::nullopt;
  return FormatDiskSizeSuffix(path);
}

EFI_HANDLE GetParentDevicePath(EFI_HANDLE block_device) {
  if (!IsPartition(block_device)) return block_device;
  for (EFI_HANDLE ancestor : AncestorsOf(block_device, EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    if (!IsPartition(ancestor)) return ancestor;
  }
  return block_device;
}

String GetDriveModelString(EFI_HANDLE disk) {
  std::optional<String> name = uefi::LookUpControllerName(disk).name;
  for (EFI_HANDLE controller : AncestorsOf(disk, EFI_DEVICE_PATH_PROTOCOL::kGuid)) {
    if (!name) name = uefi::LookUpControllerName(controller, disk).name;
  }
  if (!name) return {};
  return String(TrimTrailingBlanks(StringView(*name).substr(0, kMaxModelLength)));
}

std::optional<String> FormatDriveBootOptionName(const DevicePath& path, StringView name) {
  const std::optional<DevicePath> full_path = ExpandHardDriveDevicePath(path);
  if (!full_path) return std::nullopt;
  if (!uefi::LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, *full_path)) {
    return Format(u"%s (Drive not present)", name);
  }
  const auto partition = uefi::LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, *full_path);
  if (!partition) return std::nullopt;
  EFI_HANDLE disk = GetParentDevicePath(partition->handle);
  if (disk == partition->handle) return std::nullopt;

  const String model = GetDriveModelString(disk);
  const std::optional<DriveConnector> connector = GetSataPortLabel(disk);
  if (!connector) return model.empty() ? String(name) : Format(u"%s (%s)", name, model);
  if (connector->m2) return Format(u"%s (M.2: %s)", name, model);
  return Format(u"%s (SATA6G_%d: %s)", name, connector->sata_label + 1, model);
}

void RenameDriveBootOptions(Post& post) {
  for (BootOptionEntry& option : post.boot_options().boot.entries) {
    option.description =
        FormatDriveBootOptionName(option.path, option.description).value_or(option.description);
  }
}

}  // namespace vorq::post
