// The tables that the firmware hands to an image at its entry.
#pragma once

#include "base/result.h"
#include "uefi/abi/system_table.h"

namespace vorq::uefi {

// The first thing that an image does.
void Bind(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);

EFI_HANDLE ImageHandle();
EFI_SYSTEM_TABLE& SystemTable();
EFI_BOOT_SERVICES& BootServices();
EFI_RUNTIME_SERVICES& RuntimeServices();

// Must follow every change to one of the three tables.
void UpdateTableCrc(EFI_TABLE_HEADER& header);

// Null when the firmware has no such table.
void* GetConfigTableByGuid(const EFI_GUID& guid);

Result<EFI_TIME> GetTime();

void StallMilliseconds(size_t milliseconds);

}  // namespace vorq::uefi
