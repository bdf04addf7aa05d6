// The facts of one board. Porting the driver starts here; docs/porting.md explains each.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/guid.h"

namespace vorq::settings {

// Identity.
inline constexpr std::string_view kBoardModel = "K220M-MARLIN";
inline constexpr std::string_view kBuildYear = "2026";

struct Release {
  char major[3];
  char minor[3];
  char date[11];
};
inline constexpr Release kCompiledRelease = {"10", "00", "01/01/2026"};
// Code reads these three, each followed by a NUL. They are no constants of the compiler's, so that
// tools/pack_capsule.py can stamp finished images with another release.
extern const std::string_view kVersionMajor;
extern const std::string_view kVersionMinor;
extern const std::string_view kBuildDate;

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

// What the console is locked with while the flash chip is written.
inline constexpr char16_t kUpdateLockPassword[] = u"KivFlashing";

// The kinds of GUID-defined section that the updater has the firmware open. An image names a
// protocol there, and must not get to call one that is no section extractor.
inline constexpr EFI_GUID kSectionExtractors[] = {
    "EE4E5898-3914-4259-9D6E-DC7BD79403CF"_guid,  // LZMA.
    "D42AE6BD-1352-4BFB-909A-CA72A6EAE889"_guid,  // LZMA with the x86 branch filter.
    "FC1BCDB0-7D31-49AA-936A-A4600D9DD083"_guid,  // CRC-32.
    "A7717414-C616-4977-9420-844712A735BF"_guid,  // RSA-2048 with SHA-256.
};

// The largest firmware image that the board's flash chip takes. A download whose size the server
// does not say, a body sent in chunks, is shown as a part of it.
inline constexpr uint64_t kLargestFirmwareImage = uint64_t{16} << 20;

// Where updates come from. While one that is needed is empty, the connection fails.
struct UpdateServers {
  char update_host[112];
  char download_host[112];  // Used instead when FTMActiveFlag is set to other than 1.
  char resolver[16];        // The address of a DNS server, such as "192.0.2.53".
};
inline constexpr UpdateServers kCompiledServers = {"", "", ""};
// Code reads this one, which can be stamped like the release.
extern const UpdateServers& kUpdateServers;

// Where the chipset maps the PCI configuration space.
inline constexpr uint64_t kPciConfigurationBase = 0xF8000000;

}  // namespace vorq::settings
