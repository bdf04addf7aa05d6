// The board's flash driver, and the capsule that it takes. It runs at every start, and once more
// from a new image that the updater is about to flash.
#pragma once

#include <array>

#include "base/instance.h"
#include "contracts/flash_update.h"
#include "uefi/hardware.h"
#include "uefi/owned_protocol.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The reference board's capsule, as tools/pack_capsule.py makes it: the firmware volume follows.
// The signature is RSA-2048 (PKCS #1 v1.5) over the SHA-256 digest of every other byte of it.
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

// It takes any release that is signed for this board, an older one too. The work that it counts
// down is blocks of the chip; the setting `flash_block_time` gives each one's time in microseconds.
// Its log times each write by the time stamp of `hardware`.
class FlashDriver : public Instance<FlashDriver> {
 public:
  explicit FlashDriver(uefi::Hardware& hardware);
  EFI_STATUS Start();

 private:
  using Progress = FlashUpdateProtocol::Progress;
  using Protocol = uefi::OwnedProtocol<FlashUpdateProtocol, FlashDriver>;

  static uint32_t Verify(const void* image, Progress progress, uint32_t flags,
                         FlashUpdateProtocol* self);
  // The protocol's Flash is not handed its table, so it finds the live driver by its type.
  static uint32_t Flash(const void* image, Progress progress, uint32_t flags);

  EFI_STATUS Write(const void* capsule, Progress progress);
  uint32_t Answer(EFI_STATUS status);

  uefi::Hardware& hardware_;
  uint32_t mode_ = 0;
  uint32_t remaining_blocks_ = 0;
  FlashImageInfo info_ = {};
  Protocol protocol_{{0, &info_, Flash, Verify}, *this};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
