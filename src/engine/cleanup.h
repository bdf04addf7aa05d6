#pragma once

namespace vorq::engine {

class Engine;

// Ends a setup session: tells the form owners, drops the cached values and the built pages, and
// clears the console. It may run any number of times.
void SetupEngineCleanup(Engine& engine);

}  // namespace vorq::engine
