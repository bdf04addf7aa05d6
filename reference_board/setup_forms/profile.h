// The board's settings profiles: what the Kesto Profile page writes to and reads from a USB drive.
#pragma once

#include "contracts/setup_services.h"

namespace vorq::board {

// Runs the page until the user leaves it.
EFI_STATUS OpenProfilePage();

// A profile holds the cached settings, without passwords or boot order. One that is refused
// changes nothing.
ProfileResult TransferProfile(ProfileOperation operation, uint64_t* size, void** image);

}  // namespace vorq::board
