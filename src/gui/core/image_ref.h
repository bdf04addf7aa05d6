#pragma once

#include <cstdint>

#include "contracts/image_source.h"

namespace vorq::gui {

// Names a picture: image `id` of an image package or, with id 0, the firmware-volume file whose
// GUID is `package`.
struct ImageRef {
  EFI_GUID package = kSetupImagePackage;
  uint16_t id = 0;
};

}  // namespace vorq::gui
