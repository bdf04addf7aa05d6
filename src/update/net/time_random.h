#pragma once

#include <cstdint>

namespace vorq::net {

// A value made from the real-time clock, for query identifiers and magic numbers. It is never 0,
// and it is easy to guess.
uint32_t GetTimeRandom();

}  // namespace vorq::net
