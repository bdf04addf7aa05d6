// The rows under "Maintenance" on the Tools tab, which the form owner lists at run time.
#pragma once

#include "uefi/abi/hii.h"

namespace vorq::board {

// Publishes the list when the screens ask for it, and otherwise carries out the chosen row.
EFI_STATUS OnMaintenanceRow(EFI_HII_HANDLE strings, uint64_t row);

}  // namespace vorq::board
