// The board's SATA connectors. Label n is printed "SATA6G_<n + 1>".
#pragma once

#include <optional>

#include "uefi/abi/types.h"

namespace vorq::post {

inline constexpr uint32_t kM2PortLabel = 4;

// The connector that a port of the chipset's controller is wired to.
std::optional<uint32_t> GetChipsetPortLabel(uint32_t port);
// The connector of a drive on a controller in IDE mode.
std::optional<uint32_t> GetIdePortLabel(uint32_t channel, uint32_t device, uint8_t pci_function);

// Nothing for a disk that is not on one of the board's SATA controllers.
std::optional<uint32_t> GetSataPortLabel(EFI_HANDLE disk);

}  // namespace vorq::post
