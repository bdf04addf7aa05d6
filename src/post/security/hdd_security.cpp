#include "post/security/hdd_security.h"

#include "contracts/hdd_security.h"
#include "uefi/protocol.h"

namespace vorq::post {

void FinishHddSecurity() {
  HddSecurity& security = HddSecurity::Get();
  if (security.frozen) return;
  for (EFI_HANDLE handle : uefi::LocateHandles(HddSecurityProtocol::kGuid)) {
    auto* drive = uefi::FindProtocol<HddSecurityProtocol>(handle);
    if (drive != nullptr && Succeeded(drive->FreezeLock(drive))) security.frozen = true;
  }
}

}  // namespace vorq::post
