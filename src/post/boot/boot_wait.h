// The time in which the user may press a hot key.
#pragma once

#include <cstdint>
#include <optional>

#include "uefi/hardware.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

class Post;

// In ticks of 100 ms; nothing for a wait without end.
using BootTimeout = std::optional<uint16_t>;

// A missing timeout is stored as ten seconds.
BootTimeout ReadBootTimeout(engine::VariableCache& cache);

// Polls the hot keys until the time is up or one of them has asked for something.
void WaitForBootTimeout(const Post& post, BootTimeout timeout);

// A boot without setup has no wait. A key that is already down gets a second to be noticed.
void GiveWaitingKeyASecond(uefi::Hardware& hardware);

}  // namespace vorq::post
