// Sections of the files in the firmware's volumes.
#pragma once

#include "uefi/abi/firmware_volume.h"
#include "uefi/pool.h"

namespace vorq::uefi {

// From the volume on this handle.
Result<PoolBytes> ReadSection(EFI_HANDLE volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                              size_t instance = 0);

// From the first volume that has the file.
Result<PoolBytes> ReadRawSectionFromFv(const EFI_GUID& file);

}  // namespace vorq::uefi
