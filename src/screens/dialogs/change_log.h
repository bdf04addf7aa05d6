// What the user has changed, as lines of text, and the variable that keeps those of the last save.
#pragma once

#include <vector>

#include "base/status.h"
#include "base/text.h"
#include "uefi/abi/types.h"

namespace vorq::screens {

class Session;

struct ChangeLog {
  EFI_TIME time{};
  std::vector<String> lines;  // "Prompt [old]->[new]", each once.
  // The same for the formsets that the log leaves out, such as other drivers': they are listed
  // before a save but not logged.
  std::vector<String> unlogged_lines;
};

// Compares the visible questions with the baseline.
ChangeLog BuildChangeLog(Session& session);

// Replaces the stored log, unless nothing has changed.
EFI_STATUS WriteChangeLog(const ChangeLog& log);
// The stored time stamp and lines; empty when there are none.
std::vector<String> ReadChangeLog();

}  // namespace vorq::screens
