#include "screens/board/sata_lines.h"

#include <algorithm>

#include "base/buffer.h"
#include "contracts/board_sensors.h"
#include "post/boot/sata_port.h"
#include "screens/board/text_colours.h"
#include "uefi/abi/disk_info.h"
#include "uefi/abi/pci.h"
#include "uefi/chipset.h"
#include "uefi/hardware.h"
#include "uefi/pci.h"
#include "uefi/protocol.h"

namespace vorq::screens {
namespace {

using uefi::PciAddress;

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kPackageShift = 28;
constexpr uint32_t kSocketPackage = 2;
// The last line is the M.2 slot's. On this page the chipset's port 2 is shown there too.
constexpr uint32_t kM2Line = kSataLines - 1;

// How one generation of processors is wired to the connectors.
struct Wiring {
  uint32_t signature;
  PciAddress chipset_bridge;
  // The processor's own controller, or the bridge before it and its function behind that.
  PciAddress storage;
  std::optional<size_t> function_behind;
  uint32_t m2_port;
};
constexpr Wiring kWirings[] = {
    {0x00660F00, {0, 2, 4}, {0, 0x11, 0}, std::nullopt, 1},
    {0x00800F00, {0, 1, 3}, {0, 8, 1}, 2, 3},
    {0x00810F00, {0, 1, 2}, {0, 8, 2}, 0, 1},
    {0x00870F00, {0, 1, 3}, {0, 8, 3}, 0, 5},
};

// By ChipsetLinkRecord::bridge.
constexpr PciAddress kRootPorts[] = {{0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4},
                                     {0, 2, 5}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3},
                                     {0, 1, 4}, {0, 1, 5}, {0, 1, 6}, {0, 1, 7}};
constexpr size_t kChipsetSataFunction = 1;
constexpr uint32_t kSecondaryBusRegister = 0x19;
constexpr uint8_t kIdeSubclass = 1;

// The parts of a drive's IDENTIFY data that are shown.
struct [[gnu::packed]] IdentifyData {
  uint16_t configuration;
  uint16_t words_1_to_26[26];
  char model[40];  // The two characters of each word are exchanged.
  uint16_t words_47_to_59[13];
  uint32_t sectors;
  uint16_t words_62_to_82[21];
  uint16_t command_sets;
  uint16_t words_84_to_99[16];
  uint64_t long_sectors;
  uint16_t words_104_to_105[2];
  uint16_t sector_format;
  uint16_t words_107_to_116[10];
  uint32_t words_per_sector;
  uint16_t words_119_to_255[137];
};
static_assert(sizeof(IdentifyData) == 512);

constexpr uint16_t kPacketDevice = 0x8000;
constexpr uint16_t kLongAddresses = 0x0400;
constexpr uint16_t kLongSectorsMask = 0xD000;
constexpr uint16_t kLongSectors = 0x5000;
constexpr uint64_t kUsualSectorSize = 512;
constexpr uint64_t kGigabyte = 1'000'000'000;
constexpr uint64_t kTenthOfGigabyte = kGigabyte / 10;

const Wiring* FindWiring(uefi::Hardware& hardware) {
  const uefi::CpuIdResult id = hardware.CpuId(kExtendedSignatureLeaf);
  const auto* wiring = std::ranges::find(kWirings, id.eax & kSignatureMask, &Wiring::signature);
  const bool known = wiring != std::end(kWirings) && id.ebx >> kPackageShift == kSocketPackage;
  return known ? wiring : nullptr;
}

PciAddress Behind(uefi::Hardware& hardware, const PciAddress& bridge, size_t function) {
  return {hardware.ReadMmio8(bridge.Register(kSecondaryBusRegister)), 0, function};
}

std::optional<PciAddress> FindChipsetController(uefi::Hardware& hardware) {
  const auto* provider = uefi::FindProtocol<ChipsetLinkProtocol>();
  if (provider == nullptr || provider->link == nullptr) return std::nullopt;
  if (provider->link->bridge >= std::size(kRootPorts)) return std::nullopt;
  return Behind(hardware, kRootPorts[provider->link->bridge], kChipsetSataFunction);
}

// Where the path of a SATA drive leaves the root bus.
std::optional<PciAddress> FindRootFunction(const uefi::DevicePath& path) {
  const auto node = path.Find(HARDWARE_DEVICE_PATH, HW_PCI_DP);
  if (!node || !path.Find(MESSAGING_DEVICE_PATH, MSG_SATA_DP)) return std::nullopt;
  const Result<PCI_DEVICE_PATH> pci = node->As<PCI_DEVICE_PATH>();
  if (!pci) return std::nullopt;
  return PciAddress{0, pci->Device, pci->Function};
}

bool IsInIdeMode(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root, const PciAddress& controller) {
  constexpr uint32_t kByteWide = 0;
  const uint64_t address =
      EFI_PCI_ADDRESS(controller.bus, controller.device, controller.function, uefi::kPciClassWord);
  uint8_t subclass = 0;
  return Succeeded(root.Pci.Read(&root, kByteWide, address, 1, &subclass)) &&
         subclass == kIdeSubclass;
}

std::optional<uint32_t> FindLine(EFI_DISK_INFO_PROTOCOL& disk, const Wiring& wiring,
                                 const PciAddress& root_function, bool ide_mode) {
  uint32_t channel = 0;
  uint32_t device = 0;
  if (Failed(disk.WhichIde(&disk, &channel, &device))) return std::nullopt;
  if (ide_mode) return post::GetIdePortLabel(channel, device, root_function.function);
  if (root_function == wiring.chipset_bridge) return post::GetChipsetPortLabel(channel);
  return channel == wiring.m2_port ? kM2Line : channel;
}

Result<IdentifyData> Identify(EFI_DISK_INFO_PROTOCOL& disk) {
  uint32_t size = sizeof(IdentifyData);
  Buffer data = TRY(Buffer::Allocate(size));
  EFI_STATUS status = disk.Identify(&disk, data.data(), &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    data = TRY(Buffer::Allocate(size));
    status = disk.Identify(&disk, data.data(), &size);
  }
  TRY(status);
  return ReadAt<IdentifyData>(data, 0);
}

uint64_t CapacityOf(const IdentifyData& drive) {
  if ((drive.command_sets & kLongAddresses) == 0) return drive.sectors * kUsualSectorSize;
  const bool long_sectors = (drive.sector_format & kLongSectorsMask) == kLongSectors;
  return drive.long_sectors *
         (long_sectors ? drive.words_per_sector * sizeof(uint16_t) : kUsualSectorSize);
}

String Describe(const IdentifyData& drive) {
  std::string swapped;
  for (size_t i = 0; i < sizeof(drive.model); ++i) swapped += drive.model[i ^ 1];
  const String padded = Widen(swapped.c_str());
  const StringView model = TrimTrailingBlanks(padded);
  if ((drive.configuration & kPacketDevice) != 0) return Format(u"%s ATAPI", model);
  const uint64_t size = CapacityOf(drive);
  return Format(u"%s (%d.%dGB)", model, size / kGigabyte, size % kGigabyte / kTenthOfGigabyte);
}

String MakeLine(size_t line, StringView device) {
  return LabelledLine(line == kM2Line ? u"M.2" : Format(u"SATA6G_%d", line + 1), device);
}

}  // namespace

std::array<String, kSataLines> BuildSataLines(uefi::Hardware& hardware) {
  std::array<String, kSataLines> lines;
  for (size_t line = 0; line < kSataLines; ++line) lines[line] = MakeLine(line, kAbsent);
  const Wiring* wiring = FindWiring(hardware);
  auto* root = uefi::FindProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  if (wiring == nullptr || root == nullptr) return lines;

  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_DISK_INFO_PROTOCOL::kGuid)) {
    const uefi::DevicePath path = uefi::DevicePath::OfHandle(handle).ValueOr({});
    const std::optional<PciAddress> first = FindRootFunction(path);
    std::optional<PciAddress> controller;
    if (first == wiring->storage) {
      controller =
          wiring->function_behind ? Behind(hardware, *first, *wiring->function_behind) : *first;
    } else if (first == wiring->chipset_bridge &&
               !uefi::IsNonChipsetStorageController(hardware, path)) {
      controller = FindChipsetController(hardware);
      if (!controller) break;
    }
    auto* disk = uefi::FindProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    if (!controller || disk == nullptr) continue;
    const auto line = FindLine(*disk, *wiring, *first, IsInIdeMode(*root, *controller));
    if (!line || *line >= kSataLines) continue;
    if (const Result<IdentifyData> drive = Identify(*disk)) {
      lines[*line] = MakeLine(*line, Describe(*drive));
    }
  }
  return lines;
}

}  // namespace vorq::screens
