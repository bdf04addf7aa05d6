// Reading the list of hand-off blocks.
#pragma once

#include "base/result.h"
#include "uefi/abi/hob.h"

namespace vorq::uefi {

Result<const EFI_HOB_HANDOFF_INFO_TABLE*> GetHobList();
Result<uint32_t> GetBootMode();

// The first capsule block after the given one.
Result<const EFI_HOB_UEFI_CAPSULE*> FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER& after);

// The block of the memory allocation of that name, in the list from the given block on.
Result<const EFI_HOB_MEMORY_ALLOCATION*> FindMemoryAllocationHob(
    const EFI_HOB_GENERIC_HEADER& first, const EFI_GUID& name);

}  // namespace vorq::uefi
