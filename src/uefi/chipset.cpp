#include "uefi/chipset.h"

#include <algorithm>

#include "uefi/hardware.h"
#include "uefi/pci.h"

namespace vorq::uefi {
namespace {

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
constexpr uint32_t kFamilyAndModelMask = 0x00FF0FF0;
constexpr uint32_t kFamily17hModel08h = 0x00800F80;

constexpr uint16_t kChipsetVendor = 0x1022;
constexpr uint16_t kChipsetSataDevices[] = {0x43B5, 0x43B6, 0x43B7, 0x43B8, 0x43C8, 0x43BD};
constexpr size_t kChipsetSataFunction = 1;

constexpr uint16_t kSataClass = 0x0106;
constexpr uint16_t kNonVolatileMemoryClass = 0x0108;

bool IsChipsetSata(Hardware& hardware, const PciAddress& address) {
  if (address.device != 0 || address.function != kChipsetSataFunction) return false;
  const uint32_t ids = hardware.ReadMmio32(address.Register(kPciVendorAndDeviceId));
  return static_cast<uint16_t>(ids) == kChipsetVendor &&
         std::ranges::count(kChipsetSataDevices, ids >> 16) != 0;
}

}  // namespace

bool IsCpuFamily17hModel08h(Hardware& hardware) {
  const uint32_t signature = hardware.CpuId(kExtendedSignatureLeaf).eax;
  return (signature & kFamilyAndModelMask) == kFamily17hModel08h;
}

bool IsNonChipsetStorageController(Hardware& hardware, const DevicePath& path) {
  const Result<PciAddress> address = LocatePciFunction(path);
  if (!address || IsChipsetSata(hardware, *address)) return false;
  const uint16_t device_class = hardware.ReadMmio16(address->Register(kPciClassWord));
  return device_class == kSataClass || device_class == kNonVolatileMemoryClass;
}

}  // namespace vorq::uefi
