// The platform's status-code service.
#pragma once

#include "uefi/abi/types.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 1;
inline constexpr uint32_t EFI_ERROR_CODE = 2;
inline constexpr uint32_t EFI_DEBUG_CODE = 3;
inline constexpr uint32_t EFI_STATUS_CODE_TYPE_MASK = 0xFF;
inline constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;
inline constexpr uint32_t EFI_ERROR_UNRECOVERED = 0x90000000;

// Followed by Size bytes, whose meaning Type gives.
struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

  EFI_STATUS(*ReportStatusCode)
  (uint32_t Type, uint32_t Value, uint32_t Instance, const EFI_GUID* CallerId,
   const EFI_STATUS_CODE_DATA* Data);
};
