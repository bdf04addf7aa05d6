#include "screens/board/boot_class.h"

#include <utility>

#include "base/bytes.h"
#include "pictures/ids.h"

namespace vorq::screens {
namespace {

constexpr uint8_t kNodeTypeMask = 0x7F;

}  // namespace

BootClass ClassifyBootOption(const uefi::DevicePath& path) {
  if (path.IsEmpty()) return BootClass::Disk;
  const uefi::DevicePathNode first = path.Nodes().front();
  if (first.Is(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP)) return BootClass::Optical;
  if ((first.Type() & kNodeTypeMask) != BBS_DEVICE_PATH || first.SubType() != BBS_BBS_DP) {
    return BootClass::Disk;
  }
  const uint16_t device_type = ReadAt<uint16_t>(first.Data(), 0).ValueOr(0);
  for (const BootClass known : {BootClass::Floppy, BootClass::Optical, BootClass::Usb}) {
    if (device_type == std::to_underlying(known)) return known;
  }
  return BootClass::Disk;
}

uint16_t BootClassIcon(BootClass boot_class) {
  switch (boot_class) {
    case BootClass::Floppy: return pictures::kBootFloppy;
    case BootClass::Optical: return pictures::kBootOptical;
    case BootClass::Usb: return pictures::kBootUsb;
    case BootClass::Disk: break;
  }
  return pictures::kBootDisk;
}

}  // namespace vorq::screens
