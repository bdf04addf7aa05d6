#include "post/boot/sata_port.h"

#include <algorithm>

#include "uefi/abi/disk_info.h"
#include "uefi/abi/pci.h"
#include "uefi/pci.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uint32_t kChipsetPortLabels[] = {0, 1, 4, 5, 2, 3, 6, 7};
constexpr uint32_t kPortCount = std::size(kChipsetPortLabels);

constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint32_t kSecondIdeFirstLabel = 4;
constexpr uint32_t kLastIdeLabel = 5;

constexpr uint16_t kChipsetVendor = 0x1022;
constexpr uint16_t kChipsetControllers[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43C8};
constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};

struct PciPlace {
  uint8_t device;
  uint8_t function;

  bool operator==(const PciPlace&) const = default;
};

constexpr PciPlace kChipsetPlace = {0, 1};
constexpr PciPlace kSouthBridgePlace = {0x11, 0};

// The controllers inside the processor, and which of their ports lead to the M.2 connector.
struct M2Wiring {
  PciPlace place;
  uint32_t port;
};
constexpr M2Wiring kM2Wirings[] = {{kSouthBridgePlace, 1}, {{0, 2}, 3}, {{0, 0}, 1}, {{0, 0}, 5}};

struct PciIds {
  uint16_t vendor;
  uint16_t device;
};

Result<PciIds> ReadControllerIds(const uefi::DevicePath& path) {
  constexpr uint32_t kDoubleWord = 2;
  const uefi::LocatedDevice controller = TRY(LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, path));
  auto* pci = TRY(uefi::HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller.handle));
  alignas(uint32_t) PciIds ids = {};
  TRY(pci->Pci.Read(pci, kDoubleWord, uefi::kPciVendorAndDeviceId, 1, &ids));
  return ids;
}

std::optional<DriveConnector> Sata(std::optional<uint32_t> label) {
  if (!label) return std::nullopt;
  return DriveConnector{.sata_label = *label};
}

// The chipset's controller has no port on the M.2 connector.
std::optional<DriveConnector> GetAhciPortLabel(PciPlace place, PciIds ids, uint32_t port) {
  if (place == kChipsetPlace && ids.vendor == kChipsetVendor &&
      std::ranges::count(kChipsetControllers, ids.device) != 0) {
    return Sata(GetChipsetPortLabel(port));
  }
  const bool in_processor =
      place == kSouthBridgePlace || (std::ranges::count(kM2Wirings, place, &M2Wiring::place) != 0 &&
                                     std::ranges::count(kProcessorControllers, ids.device) != 0);
  if (!in_processor || port >= kPortCount) return std::nullopt;
  const bool is_m2 = std::ranges::any_of(kM2Wirings, [&](const M2Wiring& wiring) {
    return wiring.place == place && wiring.port == port;
  });
  return is_m2 ? kM2Connector : DriveConnector{.sata_label = port};
}

}  // namespace

std::optional<uint32_t> GetChipsetPortLabel(uint32_t port) {
  if (port >= kPortCount) return std::nullopt;
  return kChipsetPortLabels[port];
}

std::optional<uint32_t> GetIdePortLabel(uint32_t channel, uint32_t device, uint8_t pci_function) {
  const uint32_t first = pci_function == kSecondIdeFunction ? kSecondIdeFirstLabel : 0;
  const uint32_t label = first + channel + 2 * device;
  if (label > kLastIdeLabel) return std::nullopt;
  return label;
}

std::optional<DriveConnector> GetSataPortLabel(EFI_HANDLE disk) {
  const uefi::DevicePath path = uefi::DevicePath::OfHandle(disk).ValueOr({});
  std::optional<PciPlace> place;
  std::optional<uint8_t> bus;
  for (const uefi::DevicePathNode& node : path.Nodes()) {
    if (node.Type() == MESSAGING_DEVICE_PATH) bus = node.SubType();
    const Result<PCI_DEVICE_PATH> pci = node.As<PCI_DEVICE_PATH>();
    if (pci && node.Is(HARDWARE_DEVICE_PATH, HW_PCI_DP)) place = {pci->Device, pci->Function};
  }
  auto* info = uefi::FindProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!place || bus == MSG_NVME_NAMESPACE_DP || info == nullptr ||
      Failed(info->WhichIde(info, &channel, &device))) {
    return std::nullopt;
  }
  if (bus == MSG_ATAPI_DP) return Sata(GetIdePortLabel(channel, device, place->function));
  const Result<PciIds> ids = ReadControllerIds(path);
  return ids ? GetAhciPortLabel(*place, *ids, channel) : std::nullopt;
}

}  // namespace vorq::post
