// The board's log, on the debug port.
#pragma once

#include "base/format.h"

namespace vorq::board {

inline constexpr uint16_t kDebugPort = 0xE9;

// Writes one line, in UTF-8.
void LogLine(StringView line);

template <typename... Arguments>
void Log(StringView format, const Arguments&... arguments) {
  LogLine(Format(format, arguments...));
}

}  // namespace vorq::board
