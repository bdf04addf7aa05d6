#pragma once

#include <vector>

#include "uefi/abi/driver_health.h"

namespace vorq::engine {

struct DriverHealthEntry {
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;  // As its row last showed it.
};

// The controllers of the driver that the user picked.
struct DriverHealthList {
  EFI_HANDLE driver = nullptr;
  std::vector<DriverHealthEntry> entries;
};

}  // namespace vorq::engine
