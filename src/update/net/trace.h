// The network code's trace lines, which go to the platform's status-code service.
#pragma once

#include "base/format.h"
#include "uefi/status_code.h"

namespace vorq::net {

using uefi::ReportTraceLine;

template <typename... Arguments>
std::string TraceLine(std::string_view format, const Arguments&... arguments) {
  return Narrow(Format(Widen(format), arguments...));
}

template <typename... Arguments>
void NetDebugPrint(std::string_view format, const Arguments&... arguments) {
  ReportTraceLine(TraceLine(format, arguments...));
}

// Passes a status or a result on. A failure is traced with each format, which may hold one %r.
template <typename Outcome, typename... Formats>
Outcome Traced(Outcome outcome, const Formats&... formats) {
  if (Failed(StatusOf(outcome))) (NetDebugPrint(formats, StatusOf(outcome)), ...);
  return outcome;
}

// Each byte in `format`, one after the other.
std::string DumpBytes(ByteView bytes, StringView format);

}  // namespace vorq::net
