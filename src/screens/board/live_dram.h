// What the memory is running with, for the columns beside the timing and voltage questions.
#pragma once

#include <array>
#include <vector>

#include "base/text.h"
#include "uefi/hardware.h"

namespace vorq::screens {

class Session;

enum class LiveColumn : uint8_t { FirstChannel = 0, SecondChannel = 1, Voltage = 255 };

// `key` is the string id of a question's prompt.
class LiveDram {
 public:
  explicit LiveDram(uefi::Hardware& hardware) : hardware_(hardware) {}
  explicit LiveDram(Session& session);

  // Both channels, the voltage, or none. It also finds out which channels are populated.
  std::vector<LiveColumn> FindColumns(uint16_t key);
  // Empty for a channel that has no module or does not answer.
  String FormatLiveItemValue(uint16_t key, LiveColumn column) const;

 private:
  uefi::Hardware& hardware_;
  std::array<bool, 2> populated_ = {};
};

}  // namespace vorq::screens
