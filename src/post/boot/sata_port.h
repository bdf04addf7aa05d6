// The board's drive connectors: its SATA connectors, where label n is printed "SATA6G_<n + 1>",
// and its M.2 connector.
#pragma once

#include <optional>

#include "uefi/abi/types.h"

namespace vorq::post {

// A port wired to the M.2 connector is told apart from SATA label 4, which is SATA6G_5.
struct DriveConnector {
  bool m2 = false;
  uint32_t sata_label = 0;  // Not used for the M.2 connector.

  bool operator==(const DriveConnector&) const = default;
};
inline constexpr DriveConnector kM2Connector = {.m2 = true};

// The connector that a port of the chipset's controller is wired to.
std::optional<uint32_t> GetChipsetPortLabel(uint32_t port);
// The connector of a drive on a controller in IDE mode.
std::optional<uint32_t> GetIdePortLabel(uint32_t channel, uint32_t device, uint8_t pci_function);

// Nothing for a disk that is not on one of the board's SATA controllers.
std::optional<DriveConnector> GetSataPortLabel(EFI_HANDLE disk);

}  // namespace vorq::post
