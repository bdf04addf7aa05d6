// The board's settings that switch its network drivers on.
#pragma once

namespace vorq::update {

// True when they are on. Otherwise offers to switch them on, which resets the machine and has the
// next start open the updater.
bool EnsureNetworkStackEnabled();

}  // namespace vorq::update
