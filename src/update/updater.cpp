#include "update/updater.h"

#include "update/kiv_flash_page.h"
#include "update/profile/kesto_profile.h"

namespace vorq::update {

void Updater::RunKivFlash(screens::Session& session) { update::RunKivFlash(session, network_); }

EFI_STATUS Updater::LaunchKestoProfile(screens::Session& session, KestoProfileCallback callback) {
  return callback != nullptr ? update::LaunchKestoProfile(session, callback)
                             : EFI_INVALID_PARAMETER;
}

}  // namespace vorq::update
