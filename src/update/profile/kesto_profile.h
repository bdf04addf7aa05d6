// The Kesto Profile page: settings to and from files on a USB drive.
#pragma once

#include "contracts/setup_services.h"

namespace vorq::screens {
class Session;
}  // namespace vorq::screens

namespace vorq::update {

// Runs the page until the user leaves it. The callback makes and applies the profiles; the page
// only moves their bytes. EFI_LOAD_ERROR, after a message, when there is no USB volume.
EFI_STATUS LaunchKestoProfile(screens::Session& session, KestoProfileCallback callback);

}  // namespace vorq::update
