#pragma once

#include <cstdint>

#include "uefi/hardware.h"

namespace vorq::gui {

// The toolkit's clock: the processor's time-stamp counter, measured against one firmware stall.
class TimeBase {
 public:
  explicit TimeBase(uefi::Hardware& hardware);

  uint64_t GetTscFrequency() const;
  uint64_t MillisecondsFromTsc(uint64_t ticks) const { return ticks / ticks_per_millisecond_; }
  uint64_t NowMilliseconds() const;

 private:
  uefi::Hardware& hardware_;
  uint64_t ticks_per_millisecond_;
};

}  // namespace vorq::gui
