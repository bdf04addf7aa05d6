// The system table with its two service tables, and the small protocols that need no state.
#pragma once

#include <vector>

#include "uefi/abi/status_code.h"
#include "uefi/abi/system_table.h"
#include "uefi/abi/unicode_collation.h"

namespace vorq::fake {

struct Tables {
  Tables();

  void UpdateCrcs();
  EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table);

  EFI_SYSTEM_TABLE system{};
  EFI_BOOT_SERVICES boot{};
  EFI_RUNTIME_SERVICES runtime{};
  std::vector<EFI_CONFIGURATION_TABLE> configuration;
  EFI_STATUS_CODE_PROTOCOL status_code{};
  EFI_UNICODE_COLLATION_PROTOCOL collation{};
};

}  // namespace vorq::fake
