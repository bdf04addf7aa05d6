#include "uefi/hob.h"

#include "uefi/firmware.h"

namespace vorq::uefi {

Result<const EFI_HOB_HANDOFF_INFO_TABLE*> GetHobList() {
  const void* list = GetConfigTableByGuid(EFI_HOB_LIST_GUID);
  if (list == nullptr) return EFI_NOT_FOUND;
  return static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(list);
}

Result<uint32_t> GetBootMode() { return TRY(GetHobList())->BootMode; }

Result<const EFI_HOB_UEFI_CAPSULE*> FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER& after) {
  const EFI_HOB_GENERIC_HEADER* hob = &after;
  while (hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof(*hob)) {
    const auto* next = reinterpret_cast<const uint8_t*>(hob) + hob->HobLength;
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(next);
    if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE) {
      return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
    }
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::uefi
