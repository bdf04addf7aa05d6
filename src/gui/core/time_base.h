#pragma once

#include <cstdint>

namespace vorq::gui {

// The toolkit's clock: the processor's time-stamp counter, measured against one firmware stall.
class TimeBase {
 public:
  TimeBase();

  uint64_t GetTscFrequency() const { return ticks_per_second_; }
  uint64_t MillisecondsFromTsc(uint64_t ticks) const;
  uint64_t NowMilliseconds() const;

 private:
  uint64_t ticks_per_second_;
};

}  // namespace vorq::gui
