#pragma once

#include <cstdint>

#include "base/guid.h"

namespace vorq::gui {

inline constexpr EFI_GUID kSetupImagePackage = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// Names a picture: image `id` of an image package or, with id 0, the firmware-volume file whose
// GUID is `package`.
struct ImageRef {
  EFI_GUID package = kSetupImagePackage;
  uint16_t id = 0;
};

}  // namespace vorq::gui
