// The yardstick for speed figures, which takes the host's own speed out of them.
#pragma once

#include "base/result.h"

namespace vorq::board {

// The time-stamp ticks of one source-over blend, by a plain scalar loop, plus one block transfer,
// both of 1024 x 768 pixels. The picture on the screen stays as it is.
Result<uint64_t> MeasureFrameUnit();

}  // namespace vorq::board
