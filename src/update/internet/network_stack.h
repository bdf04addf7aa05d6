// The board's settings that switch its network drivers on.
#pragma once

namespace vorq::screens {
class Session;
}  // namespace vorq::screens

namespace vorq::update {

// True when they are on. Otherwise offers to switch them on, which resets the machine and has the
// next start open the updater.
bool EnsureNetworkStackEnabled(screens::Session& session);

}  // namespace vorq::update
