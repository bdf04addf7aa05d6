#include "gui/core/time_base.h"

#include <algorithm>

#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::gui {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

// A stall never ends early, but an interrupt or a busy host can end it many times too late: one
// late measurement would slow every animation of the session down as many times.
constexpr int kMostMeasurements = 10;
// Two measurements that differ by less than this part of the shorter one are taken as the truth.
constexpr uint64_t kAgreementDivisor = 16;

uint64_t MeasureOneMillisecond(uefi::Hardware& hardware) {
  const uint64_t before = hardware.ReadTimeStamp();
  uefi::BootServices().Stall(kMicrosecondsPerMillisecond);
  return std::max<uint64_t>(hardware.ReadTimeStamp() - before, 1);
}

// The shortest of the measurements, once a second one agrees with it.
uint64_t MeasureTicksPerMillisecond(uefi::Hardware& hardware) {
  uint64_t shortest = MeasureOneMillisecond(hardware);
  for (int count = 1; count < kMostMeasurements; ++count) {
    const uint64_t ticks = MeasureOneMillisecond(hardware);
    const uint64_t low = std::min(ticks, shortest);
    const uint64_t high = std::max(ticks, shortest);
    shortest = low;
    if ((high - low) * kAgreementDivisor <= low) break;
  }
  return shortest;
}

}  // namespace

TimeBase::TimeBase(uefi::Hardware& hardware)
    : hardware_(hardware), ticks_per_millisecond_(MeasureTicksPerMillisecond(hardware)) {}

uint64_t TimeBase::GetTscFrequency() const {
  return ticks_per_millisecond_ * kMillisecondsPerSecond;
}

uint64_t TimeBase::NowMilliseconds() const {
  return MillisecondsFromTsc(hardware_.ReadTimeStamp());
}

}  // namespace vorq::gui
