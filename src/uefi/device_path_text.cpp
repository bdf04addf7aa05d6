#include "base/format.h"
#include "uefi/device_path.h"

namespace vorq::uefi {
namespace {

constexpr size_t kLongestText = 511;
constexpr uint8_t kSeparatorType = 0xFF;

Result<String> HardwareText(const DevicePathNode& node) {
  switch (node.SubType()) {
    case HW_PCI_DP: {
      const auto pci = TRY(node.As<PCI_DEVICE_PATH>());
      return Format(u"PCI(%X|%X)\\", pci.Device, pci.Function);
    }
    case HW_PCCARD_DP: return Format(u"Pccard(Socket %x)\\", TRY(ReadAt<uint8_t>(node.Data())));
    case HW_VENDOR_DP: return Format(u"VenHw(%g)\\", TRY(ReadAt<EFI_GUID>(node.Data())));
    default: return EFI_UNSUPPORTED;
  }
}

Result<String> MessagingText(const DevicePathNode& node) {
  switch (node.SubType()) {
    case MSG_ATAPI_DP: {
      const auto ata = TRY(node.As<ATAPI_DEVICE_PATH>());
      return Format(u"ATA(%s,%s)\\", ata.PrimarySecondary != 0 ? u"Sec" : u"Pri",
                    ata.SlaveMaster != 0 ? u"Sl" : u"Ma");
    }
    case MSG_SCSI_DP: {
      const auto scsi = TRY(node.As<SCSI_DEVICE_PATH>());
      return Format(u"SCSI(%x,%x)\\", uint16_t{scsi.Pun}, uint16_t{scsi.Lun});
    }
    case MSG_USB_DP: {
      const auto usb = TRY(node.As<USB_DEVICE_PATH>());
      return Format(u"USB(%x,%x)\\", usb.ParentPortNumber, usb.InterfaceNumber);
    }
    case MSG_VENDOR_DP: return Format(u"VenMsg(%g)\\", TRY(ReadAt<EFI_GUID>(node.Data())));
    default: return EFI_UNSUPPORTED;
  }
}

String PartitionText(const HARDDRIVE_DEVICE_PATH& partition) {
  const uint32_t number = partition.PartitionNumber;
  switch (partition.SignatureType) {
    case SIGNATURE_TYPE_MBR:
      return Format(u"HD(Part%d,Sig%08X)", number, *ReadAt<uint32_t>(partition.Signature));
    case SIGNATURE_TYPE_GUID:
      return Format(u"HD(Part%d,Sig%g)", number, *ReadAt<EFI_GUID>(partition.Signature));
    default:
      return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.MBRType,
                    partition.SignatureType);
  }
}

Result<String> MediaText(const DevicePathNode& node) {
  switch (node.SubType()) {
    case MEDIA_HARDDRIVE_DP: return PartitionText(TRY(node.As<HARDDRIVE_DEVICE_PATH>()));
    case MEDIA_CDROM_DP: return Format(u"CDROM(Entry%x)\\", TRY(ReadAt<uint32_t>(node.Data())));
    case MEDIA_VENDOR_DP: return Format(u"VenMedia(%g)\\", TRY(ReadAt<EFI_GUID>(node.Data())));
    case MEDIA_FILEPATH_DP: return Utf16FromBytes(node.Data());
    default: return EFI_UNSUPPORTED;
  }
}

// Fails for a node that has no text of its own, or is too short for its kind.
Result<String> NodeText(const DevicePathNode& node) {
  switch (node.Type()) {
    case HARDWARE_DEVICE_PATH: return HardwareText(node);
    case MESSAGING_DEVICE_PATH: return MessagingText(node);
    case MEDIA_DEVICE_PATH: return MediaText(node);
    case ACPI_DEVICE_PATH:
    case END_DEVICE_PATH_TYPE: return String();
    case kSeparatorType: return String(u"|");
    default: return EFI_UNSUPPORTED;
  }
}

}  // namespace

String FormatDevicePathText(const DevicePath& path) {
  String text;
  for (const DevicePathNode& node : path.Nodes()) {
    const Result<String> piece = NodeText(node);
    text +=
        piece ? *piece : Format(u"DevicePath(Type %x, SubType %x)", node.Type(), node.SubType());
  }
  return text.substr(0, kLongestText);
}

}  // namespace vorq::uefi
