// What the board says on the text POST screen.
#pragma once

#include "base/scope.h"
#include "uefi/event.h"

namespace vorq::board {

// Once the devices are connected, prints the board's name, its processor and its drives through
// the POST manager.
class PostBanner : Pinned {
 public:
  EFI_STATUS Start();

 private:
  uefi::ProtocolWatch devices_connected_;
};

}  // namespace vorq::board
