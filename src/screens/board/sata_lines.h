// What is attached to the board's four SATA ports and its M.2 slot.
#pragma once

#include <array>

#include "base/text.h"
#include "uefi/hardware.h"

namespace vorq::screens {

inline constexpr size_t kSataLines = 5;

// A line for each connector, such as "SATA6G_3: Model (1000.2GB)". On a processor whose wiring is
// not known, all say "N/A".
std::array<String, kSataLines> BuildSataLines(uefi::Hardware& hardware);

}  // namespace vorq::screens
