// How much memory the firmware has left, and the least that it had.
#pragma once

#include "base/buffer.h"
#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "uefi/abi/system_table.h"

namespace vorq::board {

class MemoryGauge : public Instance<MemoryGauge> {
 public:
  struct Reading {
    uint64_t free_bytes;
    uint64_t fewest_free_bytes;  // Since the reading before.
  };

  MemoryGauge();
  ~MemoryGauge();

  Reading Read();

 private:
  uint64_t Sample();

  Bytes map_;
  uint64_t fewest_free_bytes_ = UINT64_MAX;
  Patch<decltype(EFI_BOOT_SERVICES::AllocatePool)> allocate_;
};

}  // namespace vorq::board
