// The names that drivers give themselves and their controllers.
#pragma once

#include "uefi/abi/types.h"

struct EFI_COMPONENT_NAME2_PROTOCOL {
  static constexpr EFI_GUID kGuid = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;
  // The earlier protocol has the same members, and takes three-letter language codes.
  static constexpr EFI_GUID kIso639Guid = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;
  using Self = EFI_COMPONENT_NAME2_PROTOCOL;

  EFI_STATUS (*GetDriverName)(Self* This, const char* Language, const char16_t** DriverName);
  EFI_STATUS (*GetControllerName)
  (Self* This, EFI_HANDLE ControllerHandle, EFI_HANDLE ChildHandle, const char* Language,
   const char16_t** ControllerName);
  const char* SupportedLanguages;
};
