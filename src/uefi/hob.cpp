#include "uefi/hob.h"

#include "uefi/firmware.h"

namespace vorq::uefi {

Result<const EFI_HOB_HANDOFF_INFO_TABLE*> GetHobList() {
  const void* list = GetConfigTableByGuid(EFI_HOB_LIST_GUID);
  if (list == nullptr) return EFI_NOT_FOUND;
  return static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(list);
}

Result<uint32_t> GetBootMode() { return TRY(GetHobList())->BootMode; }

namespace {

// The block after the given one, or null at the end of the list or at a broken length.
const EFI_HOB_GENERIC_HEADER* NextHob(const EFI_HOB_GENERIC_HEADER& hob) {
  if (hob.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || hob.HobLength < sizeof(hob)) return nullptr;
  const auto* next = reinterpret_cast<const uint8_t*>(&hob) + hob.HobLength;
  return reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(next);
}

}  // namespace

Result<const EFI_HOB_UEFI_CAPSULE*> FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER& after) {
  for (const auto* hob = NextHob(after); hob != nullptr; hob = NextHob(*hob)) {
    if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE) {
      return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
    }
  }
  return EFI_NOT_FOUND;
}

Result<const EFI_HOB_MEMORY_ALLOCATION*> FindMemoryAllocationHob(
    const EFI_HOB_GENERIC_HEADER& first, const EFI_GUID& name) {
  for (const auto* hob = &first; hob != nullptr; hob = NextHob(*hob)) {
    if (hob->HobType != EFI_HOB_TYPE_MEMORY_ALLOCATION ||
        hob->HobLength < sizeof(EFI_HOB_MEMORY_ALLOCATION)) {
      continue;
    }
    const auto* allocation = reinterpret_cast<const EFI_HOB_MEMORY_ALLOCATION*>(hob);
    if (allocation->Name == name) return allocation;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::uefi
