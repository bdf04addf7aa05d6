// Questions about this board's processor and chipset.
#pragma once

#include "uefi/device_path.h"
#include "uefi/hardware.h"

namespace vorq::uefi {

bool IsCpuFamily17hModel08h(Hardware& hardware);

// Whether the path leads through a SATA or NVMe controller other than the chipset's own.
bool IsNonChipsetStorageController(Hardware& hardware, const DevicePath& path);

}  // namespace vorq::uefi
