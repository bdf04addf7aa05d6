// The EDID of the monitor, which the stock firmware does not read.
#pragma once

#include "base/bytes.h"
#include "uefi/abi/graphics.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The monitor prefers the resolution of the settings "monitor_width" and "monitor_height", or else
// 1920 x 1080.
class Monitor {
 public:
  EFI_STATUS Start();

 private:
  Bytes edid_;
  EFI_EDID_ACTIVE_PROTOCOL protocol_ = {};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
