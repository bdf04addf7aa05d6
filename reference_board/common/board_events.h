// The steps of the boot sequence that other board drivers can join, with a uefi::ProtocolWatch.
#pragma once

#include "base/guid.h"

namespace vorq::board {

// Every controller has its drivers: disks and their file systems can be listed.
inline constexpr EFI_GUID kDevicesConnected = "1D6E83F4-92A7-4C5B-8E10-B7F24C39D6A1"_guid;

// The POST manager is about to take over.
inline constexpr EFI_GUID kBeforePostMain = "8A47C2E9-35D1-4F68-A3B5-60E9D17F24C8"_guid;

}  // namespace vorq::board
