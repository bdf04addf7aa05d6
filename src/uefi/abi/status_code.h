// The platform's status-code service.
#pragma once

#include "uefi/abi/types.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_DEBUG_CODE = 3;
inline constexpr uint32_t EFI_STATUS_CODE_TYPE_MASK = 0xFF;
inline constexpr uint32_t EFI_SOFTWARE_UNSPECIFIED = 0x03000000;
inline constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;
inline constexpr uint32_t EFI_ERROR_UNRECOVERED = 0x90000000;

// Followed by Size bytes, whose meaning Type gives.
struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};

struct EFI_STATUS_CODE_STRING_DATA {
  static constexpr EFI_GUID kGuid = "92D11080-496F-4D95-BE7E-037488382B0A"_guid;
  static constexpr uint32_t kAscii = 0;

  EFI_STATUS_CODE_DATA DataHeader;
  uint32_t StringType;
  const char* Ascii;
  uint64_t RestOfHiiString;
};
static_assert(sizeof(EFI_STATUS_CODE_STRING_DATA) == 40);

// The line that a status code carries, or null.
inline const char* AsciiOf(const EFI_STATUS_CODE_DATA* data) {
  if (data == nullptr || data->Type != EFI_STATUS_CODE_STRING_DATA::kGuid) return nullptr;
  const auto* string = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
  return string->StringType == EFI_STATUS_CODE_STRING_DATA::kAscii ? string->Ascii : nullptr;
}

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS (*ReportStatusCode)
  (uint32_t Type, uint32_t Value, uint32_t Instance, const EFI_GUID* CallerId,
   const EFI_STATUS_CODE_DATA* Data);
};
