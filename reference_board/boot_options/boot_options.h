// Keeps a Boot#### variable for each disk that holds a boot loader.
#pragma once

#include "uefi/event.h"

namespace vorq::board {

// An internal disk gets a short-form path with the loader's file, as an installer would write it;
// a removable one gets the path of the device alone. Options made here go when their disk does,
// and all others are left alone. The setting "disk_options" = 0 switches this off.
class DiskBootOptions {
 public:
  EFI_STATUS Start();

 private:
  uefi::ProtocolWatch devices_connected_;
};

}  // namespace vorq::board
