// The flash-update and recovery boot modes, which a real board's earlier boot phase chooses.
#pragma once

#include "base/buffer.h"
#include "uefi/abi/hob.h"
#include "uefi/event.h"

namespace vorq::board {

// The setting `boot_mode` holds for one start. The file that the setting `staged_capsule` names, on
// any disk, then stands for a capsule that stayed in memory over the reset.
class BootMode : Pinned {
 public:
  EFI_STATUS Start();

 private:
  EFI_STATUS Announce(uint32_t mode);

  uefi::ProtocolWatch devices_connected_;
  Buffer capsule_;
  Bytes hob_list_;
};

}  // namespace vorq::board
