// The network code's trace lines, which go to the platform's status-code service.
#pragma once

#include "base/format.h"

namespace vorq::net {

// A line of more than 2006 characters is cut, and says so.
EFI_STATUS ReportTraceLine(std::string line);

template <typename... Arguments>
std::string TraceLine(std::string_view format, const Arguments&... arguments) {
  return Narrow(Format(Widen(format), arguments...));
}

template <typename... Arguments>
void NetDebugPrint(std::string_view format, const Arguments&... arguments) {
  ReportTraceLine(TraceLine(format, arguments...));
}

// Passes a status or a result on. A failure is traced with `format`, which may hold one %r.
template <typename Outcome>
Outcome Traced(Outcome outcome, std::string_view format) {
  if (Failed(StatusOf(outcome))) NetDebugPrint(format, StatusOf(outcome));
  return outcome;
}

// Each byte in `format`, one after the other.
std::string DumpBytes(ByteView bytes, StringView format);

}  // namespace vorq::net
