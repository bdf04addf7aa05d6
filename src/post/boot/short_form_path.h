// Boot options may name a partition or a USB device without saying where it is attached.
#pragma once

#include <optional>

#include "uefi/device_path.h"

namespace vorq::post {

// For a path that starts with a hard-drive node: the full path through the partition with the same
// number and signature.
std::optional<uefi::DevicePath> ExpandHardDriveDevicePath(const uefi::DevicePath& short_path);

// For a path that starts with a USB class or WWID node: a file system on a matching device from
// which the fallback file loads.
std::optional<EFI_HANDLE> ExpandUsbDevicePath(const uefi::DevicePath& short_path);

}  // namespace vorq::post
