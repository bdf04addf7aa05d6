// The board's self test and its fast-boot policy, as far as the boot manager sees them.
#pragma once

#include <vector>

#include "base/instance.h"
#include "contracts/boot_platform.h"
#include "uefi/protocol.h"

namespace vorq::board {

// The setting "post_check" fits the self test and says what it finds: "clean", "warning" or
// "error". A finding is shown until a key is pressed, and F1 then asks for setup. The setting
// "fast_boot" = 1 publishes a policy that skips the user password.
class PlatformChecks : public Instance<PlatformChecks> {
 public:
  EFI_STATUS Start();

 private:
  static void RunChecks();
  static EFI_STATUS Collect(PostCheckData* data);
  static EFI_STATUS Ask(uint8_t* enter_setup);

  PostCheckData data_ = {};
  PostCheckReportProtocol report_ = {Collect, Ask};
  FastBootPolicy policy_ = {};
  std::vector<uefi::InstalledProtocol> installed_;
};

}  // namespace vorq::board
