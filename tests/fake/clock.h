// Time in the fake firmware. It passes only when someone stalls, polls or calls Advance.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "uefi/abi/system_table.h"

namespace vorq::fake {

using Microseconds = uint64_t;
inline constexpr Microseconds kMillisecond = 1000;
inline constexpr Microseconds kSecond = 1000 * kMillisecond;

class Clock {
 public:
  Clock();

  Microseconds now() const { return now_; }
  // Timers that fall due fire on the way, each at its own time.
  void Advance(Microseconds duration);

  EFI_STATUS Stall(size_t microseconds);
  // The next stalls, one each, last this much longer than asked: an interrupt or a busy host
  // holds the processor.
  void LengthenStalls(const std::vector<Microseconds>& extra);
  EFI_STATUS GetTime(EFI_TIME* time, void* capabilities) const;
  EFI_STATUS SetTime(const EFI_TIME* time);

 private:
  Microseconds now_ = 0;
  EFI_TIME set_time_{};
  Microseconds set_at_ = 0;
  std::deque<Microseconds> stall_overruns_;
};

}  // namespace vorq::fake
