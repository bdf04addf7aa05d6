// The update index: the text in which a server lists the images of one board.
#pragma once

#include "base/text.h"

namespace vorq::net {

struct IdxRecord {
  String name;
  uint64_t version = 0;
  uint8_t years_since_2000 = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  String rom_path;  // The folder, without a separator at its end.
};

// The complete records among the first twenty. The first one keeps its date, but takes the version,
// folder and name of the newest.
std::vector<IdxRecord> AnalyzeIdx(std::string_view text);

}  // namespace vorq::net
