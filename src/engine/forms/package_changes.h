// Follows forms packages that come, go or are replaced while setup runs.
#pragma once

namespace vorq::engine {

// Applies the queued changes to the page set. The application loop calls it between passes.
void ProcessPackageNotifications();
// Forgets the queued changes.
void DiscardPackageNotifications();

// Stops waiting for a removed package to come back: its pages stay, without a handle.
void ResetRemovedPages();

// Refreshes the controls whose REFRESH_ID event group was signalled since the last call; true when
// there was one. The application loop calls it between passes.
bool ProcessRefreshEvents();

}  // namespace vorq::engine
