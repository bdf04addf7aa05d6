// What the Main tab tells about the machine.
#pragma once

#include "base/text.h"

namespace vorq::board {

// Empty when the processor has no brand string.
String ReadProcessorName();

// In bytes.
Result<uint64_t> MeasureInstalledMemory();

}  // namespace vorq::board
