#include "fake/clock.h"

#include <algorithm>
#include <ctime>

#include "base/bytes.h"
#include "fake/events.h"
#include "fake/firmware.h"
#include "fake/runner.h"

namespace vorq::fake {
namespace {

constexpr int kYearBase = 1900;
constexpr int kLastYear = 9999;

std::tm ToCalendar(const EFI_TIME& time) {
  return {time.Second, time.Minute, time.Hour, time.Day, time.Month - 1, time.Year - kYearBase};
}

EFI_TIME Later(EFI_TIME time, std::time_t seconds) {
  std::tm calendar = ToCalendar(time);
  const std::time_t moment = timegm(&calendar) + seconds;
  gmtime_r(&moment, &calendar);
  time.Year = calendar.tm_year + kYearBase;
  time.Month = calendar.tm_mon + 1;
  time.Day = calendar.tm_mday;
  time.Hour = calendar.tm_hour;
  time.Minute = calendar.tm_min;
  time.Second = calendar.tm_sec;
  return time;
}

}  // namespace

Clock::Clock() : set_time_{.Year = 2024, .Month = 3, .Day = 15, .Hour = 12} {}

void Clock::Advance(Microseconds duration) {
  Events& events = Firmware::Get().events();
  const Microseconds end = now_ + duration;
  for (auto due = events.NextTimer(); due && *due <= end; due = events.NextTimer()) {
    now_ = std::max(now_, *due);
    events.FireTimers(now_);
  }
  now_ = std::max(now_, end);  // A notification may itself have stalled.
}

EFI_STATUS Clock::Stall(size_t microseconds) {
  Microseconds overrun = 0;
  if (!stall_overruns_.empty()) {
    overrun = stall_overruns_.front();
    stall_overruns_.pop_front();
  }
  Firmware::Get().runner().Wait(microseconds + overrun);
  return EFI_SUCCESS;
}

void Clock::LengthenStalls(const std::vector<Microseconds>& extra) {
  stall_overruns_.insert(stall_overruns_.end(), extra.begin(), extra.end());
}

EFI_STATUS Clock::GetTime(EFI_TIME* time, void* /*capabilities*/) const {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  *time = Later(set_time_, static_cast<std::time_t>((now_ - set_at_) / kSecond));
  return EFI_SUCCESS;
}

EFI_STATUS Clock::SetTime(const EFI_TIME* time) {
  if (time == nullptr || time->Year < kYearBase || time->Year > kLastYear) {
    return EFI_INVALID_PARAMETER;
  }
  // A field out of its range spills into the next one.
  const EFI_TIME normal = Later(*time, 0);
  if (!SameBytes(BytesOf(normal), BytesOf(*time))) return EFI_INVALID_PARAMETER;
  set_time_ = *time;
  set_at_ = now_;
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
