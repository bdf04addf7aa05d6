// Follows forms packages that come, go or are replaced while setup runs.
#pragma once

namespace vorq::engine {

class Engine;

// Applies the queued changes to the page set. The application loop calls it between passes.
void ProcessPackageNotifications(Engine& engine);
// Forgets the queued changes.
void DiscardPackageNotifications(Engine& engine);

// Stops waiting for a removed package to come back: its pages stay, without a handle.
void ResetRemovedPages(Engine& engine);

// Refreshes the controls whose REFRESH_ID event group was signalled since the last call; true when
// there was one. The application loop calls it between passes.
bool ProcessRefreshEvents(Engine& engine);

}  // namespace vorq::engine
