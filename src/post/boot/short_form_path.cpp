#include "post/boot/short_form_path.h"

#include "contracts/load_option.h"
#include "post/boot/image_loader.h"
#include "uefi/abi/file_system.h"
#include "uefi/abi/usb_io.h"
#include "uefi/controller.h"
#include "uefi/firmware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using uefi::DevicePath;
using uefi::DevicePathNode;

Result<HARDDRIVE_DEVICE_PATH> AsPartition(const DevicePathNode& node) {
  if (!node.Is(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP)) return EFI_UNSUPPORTED;
  return node.As<HARDDRIVE_DEVICE_PATH>();
}

bool EndsInPartition(const DevicePath& path, const HARDDRIVE_DEVICE_PATH& wanted) {
  if (path.IsEmpty()) return false;
  const Result<HARDDRIVE_DEVICE_PATH> last = AsPartition(path.Nodes().back());
  return last && last->PartitionNumber == wanted.PartitionNumber &&
         last->SignatureType == wanted.SignatureType &&
         SameBytes(last->Signature, wanted.Signature);
}

// All ones stands for any value.
template <typename Field>
bool Admits(Field wanted, Field actual) {
  return wanted == actual || wanted == static_cast<Field>(-1);
}

bool MatchesClass(const DevicePathNode& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto wanted = node.As<USB_CLASS_DEVICE_PATH>();
  return wanted && Admits(wanted->VendorId, device.IdVendor) &&
         Admits(wanted->ProductId, device.IdProduct) &&
         Admits(wanted->DeviceClass, device.DeviceClass) &&
         Admits(wanted->DeviceSubClass, device.DeviceSubClass) &&
         Admits(wanted->DeviceProtocol, device.DeviceProtocol);
}

// Empty for a device that has none.
String ReadSerialNumber(EFI_USB_IO_PROTOCOL* usb, uint8_t string_index) {
  uint16_t* languages = nullptr;
  uint16_t table_size = 0;
  uefi::PoolPtr<char16_t> serial;
  if (string_index != 0 && Succeeded(usb->UsbGetSupportedLanguages(usb, &languages, &table_size)) &&
      table_size >= sizeof(*languages)) {
    usb->UsbGetStringDescriptor(usb, *languages, string_index, uefi::OutPtr(serial));
  }
  return serial ? serial.get() : u"";
}

bool MatchesWwid(const DevicePathNode& node, EFI_USB_IO_PROTOCOL* usb,
                 const EFI_USB_DEVICE_DESCRIPTOR& device) {
  const auto wanted = node.As<USB_WWID_DEVICE_PATH>();
  return wanted && wanted->VendorId == device.IdVendor && wanted->ProductId == device.IdProduct &&
         Utf16FromBytes(node.View().subspan(sizeof(USB_WWID_DEVICE_PATH))) ==
             ReadSerialNumber(usb, device.StrSerialNumber);
}

bool MatchesUsbDevice(const DevicePathNode& node, EFI_HANDLE handle) {
  auto* usb = uefi::FindProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device = {};
  if (usb == nullptr || Failed(usb->UsbGetDeviceDescriptor(usb, &device))) return false;
  return node.SubType() == MSG_USB_CLASS_DP ? MatchesClass(node, device)
                                            : MatchesWwid(node, usb, device);
}

bool HoldsFallbackFile(EFI_HANDLE volume) {
  if (uefi::FindProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume) == nullptr) return false;
  const auto probe = LoadImageOnce(uefi::BuildFilePathForHandle(volume, kFallbackBootFile));
  if (probe) uefi::BootServices().UnloadImage(*probe);
  return static_cast<bool>(probe);
}

}  // namespace

std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& short_path) {
  const std::vector<DevicePathNode> nodes = short_path.Nodes();
  if (nodes.empty()) return std::nullopt;
  const Result<HARDDRIVE_DEVICE_PATH> wanted = AsPartition(nodes.front());
  if (!wanted) return std::nullopt;
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    const auto* device = uefi::FindProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    if (device == nullptr || !device->Media->LogicalPartition) continue;
    Result<DevicePath> path = DevicePath::OfHandle(handle);
    if (!path || !EndsInPartition(*path, *wanted)) continue;
    for (const DevicePathNode& node : std::span(nodes).subspan(1)) path->Append(node);
    return *path;
  }
  return std::nullopt;
}

std::optional<EFI_HANDLE> ExpandUsbDevicePath(const DevicePath& short_path) {
  if (short_path.IsEmpty()) return std::nullopt;
  const DevicePathNode first = short_path.Nodes().front();
  if (!first.Is(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) &&
      !first.Is(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP)) {
    return std::nullopt;
  }
  for (EFI_HANDLE device : uefi::LocateHandles(EFI_USB_IO_PROTOCOL::kGuid)) {
    if (!MatchesUsbDevice(first, device)) continue;
    // Its partitions, and the device itself when it has none, are the users of its disk interface.
    for (const uefi::ProtocolUse& use : uefi::ListProtocolUses(device)) {
      if (use.protocol == EFI_DISK_IO_PROTOCOL_GUID && HoldsFallbackFile(use.ControllerHandle)) {
        return use.ControllerHandle;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vorq::post
