// The facts of one board. Porting the driver starts here; docs/porting.md explains each.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/guid.h"

namespace vorq::settings {

// Identity.
inline constexpr std::string_view kBoardModel = "K220M-MARLIN";
inline constexpr std::string_view kVersionMajor = "10";
inline constexpr std::string_view kVersionMinor = "00";
inline constexpr std::string_view kBuildDate = "01/01/2026";
inline constexpr std::string_view kBuildYear = "2026";

// Who made the ACPI tables that the driver installs: six characters, and up to eight.
inline constexpr std::string_view kAcpiOemId = "VORQ  ";
inline constexpr std::string_view kAcpiOemTableId = "K220M";
inline constexpr uint32_t kAcpiOemRevision = 1;
inline constexpr uint32_t kAcpiCreatorRevision = 1;

// Where the chipset maps the PCI configuration space.
inline constexpr uint64_t kPciConfigurationBase = 0xF8000000;

}  // namespace vorq::settings
