// PCI functions, read through the memory-mapped configuration space.
#pragma once

#include "uefi/device_path.h"

namespace vorq::uefi {

struct PciAddress {
  size_t bus = 0;
  size_t device = 0;
  size_t function = 0;

  // Where a register of this function lies for Hardware's MMIO accesses.
  uint64_t Register(uint32_t offset) const;

  friend bool operator==(const PciAddress&, const PciAddress&) = default;
};

inline constexpr uint32_t kPciVendorAndDeviceId = 0x00;
inline constexpr uint32_t kPciClassWord = 0x0A;  // The base class above the subclass.

// The PCI function that the path leads through.
Result<PciAddress> LocatePciFunction(const DevicePath& path);

}  // namespace vorq::uefi
