// The ATA security feature set of one drive, as the board's storage driver offers it.
#pragma once

#include "uefi/abi/types.h"

namespace vorq {

enum class HddPasswordKind : uint16_t { User = 0, Master = 1 };

// Passwords are ASCII in a zero-filled buffer of 33 bytes.
struct HddSecurityProtocol {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;
  using Self = HddSecurityProtocol;

  EFI_STATUS (*GetStatus)(Self* self, uint16_t* status);
  EFI_STATUS (*SetPassword)(Self* self, HddPasswordKind kind, const char* text, uint16_t revision);
  EFI_STATUS (*Unlock)(Self* self, HddPasswordKind kind, const char* text);
  EFI_STATUS (*ClearPassword)(Self* self, HddPasswordKind kind, const char* current);
  EFI_STATUS (*FreezeLock)(Self* self);
  void* reserved5;
  EFI_STATUS (*GetPasswordFlags)(Self* self, uint32_t* flags);
};

}  // namespace vorq
