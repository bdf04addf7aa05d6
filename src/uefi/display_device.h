// Telling a display from the console's merged graphics output, which has no device path.
#pragma once

#include "uefi/abi/device_path.h"
#include "uefi/abi/graphics.h"
#include "uefi/protocol.h"

namespace vorq::uefi {

// The first handle that has both a graphics output and a device path.
inline Result<EFI_HANDLE> FindDisplayDevice() {
  for (EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle)) return handle;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::uefi
