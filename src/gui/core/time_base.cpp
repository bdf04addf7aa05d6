#include "gui/core/time_base.h"

#include <algorithm>

#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::gui {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

uint64_t MeasureTicksPerMillisecond(uefi::Hardware& hardware) {
  const uint64_t before = hardware.ReadTimeStamp();
  uefi::BootServices().Stall(kMicrosecondsPerMillisecond);
  return std::max<uint64_t>(hardware.ReadTimeStamp() - before, 1);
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
