#pragma once

namespace vorq::engine {

class Engine;

// Ends a setup session: tells the form owners, drops the cached values and the built pages, and
// clears the console. It may run any number of times.
void SetupEngineCleanup(Engine& engine);

// The cleanup's last step, and all that there is to clean when the engine never started: resets
// and clears the text console and hides its cursor.
void ResetConsole();

}  // namespace vorq::engine
