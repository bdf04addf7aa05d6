#include "gui/core/time_base.h"

#include <algorithm>

#include "uefi/firmware.h"
#include "uefi/hardware.h"

namespace vorq::gui {
namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

uint64_t ReadTsc() { return uefi::Hardware::Get().ReadTimeStamp(); }

uint64_t MeasureTicksPerMillisecond() {
  const uint64_t before = ReadTsc();
  uefi::BootServices().Stall(kMicrosecondsPerMillisecond);
  return std::max<uint64_t>(ReadTsc() - before, 1);
}

}  // namespace

TimeBase::TimeBase() : ticks_per_millisecond_(MeasureTicksPerMillisecond()) {}

uint64_t TimeBase::GetTscFrequency() const {
  return ticks_per_millisecond_ * kMillisecondsPerSecond;
}

uint64_t TimeBase::NowMilliseconds() const { return MillisecondsFromTsc(ReadTsc()); }

}  // namespace vorq::gui
