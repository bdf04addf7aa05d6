// The board's small services that the boot manager calls when they are there.
#pragma once

#include <vector>

#include "contracts/boot_platform.h"
#include "uefi/abi/hash.h"
#include "uefi/protocol.h"

namespace vorq::board {

// SHA-256, the notices around a boot, and the platform code (the setting "platform_code"). The
// setting "tpm" = 1 fits a security device, and "recovery_directory" asks for the boot manager in
// that folder below \EFI.
class PlatformServices {
 public:
  PlatformServices();

  EFI_STATUS Start();

 private:
  template <typename Protocol>
  EFI_STATUS Offer(Protocol& protocol);

  EFI_HASH_PROTOCOL hash_;
  BootNotifyProtocol boot_notify_;
  PlatformStatusProtocol status_;
  RecoveryBootProtocol recovery_;
  TpmInformation tpm_;
  std::vector<uefi::InstalledProtocol> installed_;
};

}  // namespace vorq::board
