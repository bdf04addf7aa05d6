#include "uefi/pci.h"

#include "base/build_settings.h"
#include "uefi/abi/pci.h"
#include "uefi/protocol.h"

namespace vorq::uefi {
namespace {

constexpr uint64_t kDevicesPerBus = 32;
constexpr uint64_t kFunctionsPerDevice = 8;
constexpr uint64_t kBytesPerFunction = 4096;

}  // namespace

uint64_t PciAddress::Register(uint32_t offset) const {
  const uint64_t index = (bus * kDevicesPerBus + device) * kFunctionsPerDevice + function;
  return settings::kPciConfigurationBase + index * kBytesPerFunction + offset;
}

Result<PciAddress> LocatePciFunction(const DevicePath& path) {
  const LocatedDevice device = TRY(LocateDevicePath(EFI_PCI_IO_PROTOCOL::kGuid, path));
  auto* pci = TRY(HandleProtocol<EFI_PCI_IO_PROTOCOL>(device.handle));
  size_t segment = 0;
  PciAddress address;
  TRY(pci->GetLocation(pci, &segment, &address.bus, &address.device, &address.function));
  return address;
}

}  // namespace vorq::uefi
