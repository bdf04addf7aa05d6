// Comparing texts without regard to case.
#pragma once

#include "uefi/abi/types.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;
  // The earlier protocol has the same members.
  static constexpr EFI_GUID kIso639Guid = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  ptrdiff_t (*StriColl)(Self* This, const char16_t* Str1, const char16_t* Str2);
  bool (*MetaiMatch)(Self* This, const char16_t* String, const char16_t* Pattern);
  void (*StrLwr)(Self* This, char16_t* Str);
  void (*StrUpr)(Self* This, char16_t* Str);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
