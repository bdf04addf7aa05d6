// The standard Timeout variable, kept for the board across the stock firmware's starts.
#pragma once

#include "base/status.h"

namespace vorq::board {

// The stock firmware overwrites Timeout at each start, before any board driver runs. Every write
// of Timeout, by setup or by the operating system, is therefore also kept in a copy under the
// stand-ins' vendor, and each start puts the copy back; with no copy, nobody chose a value and
// Timeout is deleted. The mirror stays in the runtime table for good, so its driver is a runtime
// driver, and what runs after the operating system takes over touches nothing but this unit's
// globals; the memory attributes table that the operating system gets lets that code run.
EFI_STATUS InstallTimeoutMirror();

}  // namespace vorq::board
