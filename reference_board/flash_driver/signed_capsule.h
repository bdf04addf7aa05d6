// The reference board's capsule, as tools/pack_capsule.py makes it.
#pragma once

#include <array>

#include "contracts/flash_update.h"

namespace vorq::board {

// The firmware volume follows. The signature is RSA-2048 (PKCS #1 v1.5) over the SHA-256 digest of
// every other byte of the capsule.
struct SignedCapsuleHeader {
  FirmwareCapsuleHeader capsule;
  uint8_t reserved30[2];
  std::array<uint8_t, 32> model;
  uint8_t reserved64[192];
  std::array<uint8_t, 256> signature;
};
static_assert(sizeof(SignedCapsuleHeader) == 512);

// The volume of a capsule whose header declares the size that it really has. EFI_UNSUPPORTED for
// anything but a signed capsule, EFI_SECURITY_VIOLATION when the build's key did not sign it, and
// EFI_INCOMPATIBLE_VERSION when it is for another board.
Result<ByteView> OpenSignedCapsule(const void* capsule);

}  // namespace vorq::board
