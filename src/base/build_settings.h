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

// Stored passwords are combined with multiples of this. It obscures them and no more; changing it
// locks out whoever set a password before.
inline constexpr uint16_t kPasswordEncodingConstant = 0x6D2B;

// The SHA-256 digests of two certificates that the Secure Boot pages point out, such as test keys
// that must not ship, in lower case. An empty one matches nothing.
inline constexpr std::string_view kKnownCertificateDigests[] = {
    "282e8130b7070f107aaecc25d3992ca4440270860b09088792a5075fab0d13f8", ""};

// Where the chipset maps the PCI configuration space.
inline constexpr uint64_t kPciConfigurationBase = 0xF8000000;

}  // namespace vorq::settings
