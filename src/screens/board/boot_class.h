// What kind of device a boot option starts from.
#pragma once

#include "uefi/device_path.h"

namespace vorq::screens {

// The values are those of the legacy device types.
enum class BootClass : uint8_t { Floppy = 1, Disk = 2, Optical = 3, Usb = 5 };

// Goes by the first node alone, so a full path counts as a disk whatever it leads to.
BootClass ClassifyBootOption(const uefi::DevicePath& path);

// The id of its picture.
uint16_t BootClassIcon(BootClass boot_class);

}  // namespace vorq::screens
