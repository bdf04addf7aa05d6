// The Kesto Profile page: settings to and from files on a USB drive.
#pragma once

#include "contracts/setup_services.h"

namespace vorq::update {

// Runs the page until the user leaves it. The callback makes and applies the profiles; the page
// only moves their bytes. EFI_LOAD_ERROR, after a message, when there is no USB volume.
EFI_STATUS LaunchKestoProfile(KestoProfileCallback callback);

}  // namespace vorq::update
