// The board's flash driver. It runs at every start, and once more from a new image that the updater
// is about to flash.
#pragma once

#include "base/instance.h"
#include "contracts/flash_update.h"
#include "uefi/protocol.h"

namespace vorq::board {

// It takes any release that is signed for this board, an older one too. The work that it counts
// down is blocks of the chip; the setting `flash_block_time` gives each one's time in microseconds.
class FlashDriver : public Instance<FlashDriver> {
 public:
  FlashDriver();
  EFI_STATUS Start();

 private:
  using Progress = FlashUpdateProtocol::Progress;

  static uint32_t Verify(const void* image, Progress progress, uint32_t flags,
                         FlashUpdateProtocol* self);
  static uint32_t Flash(const void* image, Progress progress, uint32_t flags);

  EFI_STATUS Write(const void* capsule, Progress progress);
  uint32_t Answer(EFI_STATUS status);

  uint32_t mode_ = 0;
  uint32_t remaining_blocks_ = 0;
  FlashImageInfo info_ = {};
  FlashUpdateProtocol protocol_ = {0, &info_, Flash, Verify};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
