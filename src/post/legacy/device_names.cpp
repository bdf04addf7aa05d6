#include "post/legacy/device_names.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "post/boot/drive_names.h"
#include "strings/boot.h"
#include "uefi/abi/file_system.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using uefi::DevicePath;
using uefi::DevicePathNode;

constexpr size_t kMaxNameLength = 50;
constexpr StringView kUnknown = u"Unknown";

struct TypeName {
  uint16_t type;
  StringId name;
};

constexpr TypeName kTypeNames[] = {
    {BBS_FLOPPY, strings::kBbsFloppy},         {BBS_HARDDISK, strings::kBbsHardDisk},
    {BBS_CDROM, strings::kBbsCdRom},           {BBS_USB, strings::kBbsUsb},
    {BBS_EMBED_NETWORK, strings::kBbsNetwork}, {BBS_BEV_DEVICE, strings::kBbsBev},
};

// A number within a node's data.
struct Field {
  uint8_t offset = 0;
  uint8_t size = 0;
};

struct BusName {
  uint8_t subtype;
  StringId format;
  Field first = {};
  Field second = {};
};

constexpr BusName kBusNames[] = {
    {MSG_SCSI_DP, strings::kBusScsi, {0, 2}, {2, 2}},                   // Target, unit.
    {MSG_FIBRECHANNEL_DP, strings::kBusFibreChannel, {4, 8}, {12, 8}},  // World-wide name, unit.
    {MSG_1394_DP, strings::kBus1394},
    {MSG_USB_DP, strings::kBusUsb, {0, 1}},                 // Port.
    {MSG_I2O_DP, strings::kBusI2o, {0, 4}},                 // Target.
    {MSG_INFINIBAND_DP, strings::kBusInfiniBand, {36, 8}},  // Device.
    {MSG_VENDOR_DP, strings::kBusVendor},
    {MSG_IPV4_DP, strings::kBusIpv4, {8, 2}},                           // Local port.
    {MSG_IPV6_DP, strings::kBusIpv6, {32, 2}},                          // Local port.
    {MSG_UART_DP, strings::kBusUart, {4, 8}},                           // Baud rate.
    {MSG_DEVICE_LOGICAL_UNIT_DP, strings::kBusUsbLogicalUnit, {0, 1}},  // Unit.
    {MSG_SATA_DP, strings::kBusSata, {0, 2}},                           // Port.
    {MSG_ISCSI_DP, strings::kBusIscsi, {4, 8}},                         // Unit.
};

template <typename... Arguments>
String FormatName(StringId format, const Arguments&... arguments) {
  return EngineSPrintN(kMaxNameLength + 1, engine::GetOwnString(format), arguments...);
}

uint64_t ValueOf(const DevicePathNode& node, Field field) {
  return LoadUnsigned(Slice(node.Data(), field.offset, field.size).ValueOr({}));
}

String NameIdeDrive(const DevicePathNode& node, const BbsTable& table, size_t index) {
  constexpr StringId kPositions[] = {strings::kBusPrimaryMaster, strings::kBusPrimarySlave,
                                     strings::kBusSecondaryMaster, strings::kBusSecondarySlave};
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr uint16_t kNotReported = 0xFFFF;
  constexpr uint16_t kSataSpeeds = 0x6;

  const ATAPI_DEVICE_PATH drive = node.As<ATAPI_DEVICE_PATH>().ValueOr({});
  const size_t position = drive.PrimarySecondary * 2 + drive.SlaveMaster;
  const uint16_t sata = table.IdentifyWord(index, kSataCapabilitiesWord).value_or(kNotReported);
  if (sata != kNotReported && (sata & kSataSpeeds) != 0) {
    return FormatName(strings::kBusSataAsIde, position);
  }
  return position < std::size(kPositions) ? FormatName(kPositions[position]) : String(kUnknown);
}

String NameUsbClass(const DevicePathNode& node) {
  constexpr uint8_t kPhysicalClass = 5;
  constexpr uint8_t kMassStorageClass = 8;
  const uint8_t usb_class = node.As<USB_CLASS_DEVICE_PATH>().ValueOr({}).DeviceClass;
  if (usb_class == kPhysicalClass) return FormatName(strings::kBusUsbPhysical, usb_class);
  if (usb_class == kMassStorageClass) return FormatName(strings::kBusUsbMassStorage, usb_class);
  return FormatName(strings::kBusUsbClass, usb_class);
}

String NameNetworkCard(const DevicePathNode& node) {
  constexpr size_t kAddressSize = 6;
  String address;
  for (const uint8_t byte : Slice(node.Data(), 0, kAddressSize).ValueOr({})) {
    address += Format(u"%02X", byte);
  }
  return FormatName(strings::kBusMac, Narrow(address));
}

std::optional<String> NameNode(const DevicePathNode& node, const BbsTable& table, size_t index) {
  if (node.Type() != MESSAGING_DEVICE_PATH) return std::nullopt;
  if (node.SubType() == MSG_ATAPI_DP) return NameIdeDrive(node, table, index);
  if (node.SubType() == MSG_USB_CLASS_DP) return NameUsbClass(node);
  if (node.SubType() == MSG_MAC_ADDR_DP) return NameNetworkCard(node);
  const BusName* bus = std::ranges::find(kBusNames, node.SubType(), &BusName::subtype);
  if (bus == std::end(kBusNames)) return std::nullopt;
  return FormatName(bus->format, ValueOf(node, bus->first), ValueOf(node, bus->second));
}

String NameType(uint16_t type) {
  const TypeName* found = std::ranges::find(kTypeNames, type, &TypeName::type);
  return found != std::end(kTypeNames) ? engine::GetOwnString(found->name) : String(kUnknown);
}

// The text lies below 1 MiB, behind a real-mode pointer.
std::optional<String> ReadDescription(uefi::Hardware& hardware, const BBS_TABLE& entry) {
  constexpr uint64_t kParagraphSize = 16;
  const uint64_t address = entry.DescStringSegment * kParagraphSize + entry.DescStringOffset;
  if (address == 0) return std::nullopt;
  String text;
  while (text.size() < kMaxNameLength) {
    const uint8_t character = hardware.ReadMmio8(address + text.size());
    if (character == 0) break;
    text.push_back(character);
  }
  return text;
}

// The disk that the legacy BIOS drives on behalf of this entry.
std::optional<DevicePath> FindLegacyDrivenDisk(const BBS_TABLE& entry) {
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
    DevicePath path = DevicePath::OfHandle(handle).ValueOr({});
    const std::optional<DevicePathNode> node = path.Find(BBS_DEVICE_PATH, BBS_DRIVE_DP);
    if (!node) continue;
    const auto drive = node->As<BBS_DRIVE_DEVICE_PATH>();
    if (drive && drive->Bus == entry.Bus && drive->Device == entry.Device &&
        drive->Function == entry.Function && drive->DriveNumber == entry.AssignedDriveNumber) {
      return path;
    }
  }
  return std::nullopt;
}

}  // namespace

String GetBbsDeviceName(uefi::Hardware& hardware, const BbsTable& table, size_t index) {
  const BBS_TABLE* entry = table.Find(index);
  if (entry == nullptr) return String(kUnknown);
  std::optional<String> name = ReadDescription(hardware, *entry);
  if (!name) {
    name = EngineSPrintN(kMaxNameLength + 1, u"%s %s",
                         GetMessagingDeviceName(table, index).value_or(String(kUnknown)),
                         NameType(entry->DeviceType));
  }
  std::optional<DevicePath> path = table.PathOf(index);
  if (!path && entry->DeviceType != BBS_CDROM) path = FindLegacyDrivenDisk(*entry);
  const std::optional<String> suffix = path ? GetDeviceNameSuffix(*path) : std::nullopt;
  if (!suffix) return *name;
  return EngineSPrintN(kMaxNameLength, u"%s %s ", TrimTrailingBlanks(*name), *suffix);
}

std::optional<String> GetMessagingDeviceName(const BbsTable& table, size_t index) {
  const DevicePath path = table.PathOf(index).value_or(DevicePath());
  std::optional<String> name;
  for (const DevicePathNode& node : path.Nodes()) {
    if (std::optional<String> named = NameNode(node, table, index)) name = std::move(named);
  }
  return name;
}

}  // namespace vorq::post
