// When the compatibility support module is launched, and the tables that it leaves below 1 MiB.
#pragma once

#include "contracts/boot_platform.h"
#include "uefi/event.h"

namespace vorq::post {

class Post;

struct CsmState {
  uint8_t launch_at_entry = 0;
  bool forced_on = false;
  uefi::ProtocolWatch save_watch;
  LegacyClearRegion clear_region = {};
};

// Has each later save derive the launch setting from the CSM and Secure Boot settings.
void InitCsmPolicy(Post& post);

// Before a UEFI boot the board copies the ACPI and SMBIOS anchors to the legacy region. Before a
// legacy boot that region is cleared again.
void PrepareExitFlagRegion(Post& post);
void ClearMemoryBeforeLegacyBoot(Post& post);

}  // namespace vorq::post
