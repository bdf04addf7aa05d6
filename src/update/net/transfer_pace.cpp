#include "update/net/transfer_pace.h"

#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint64_t kMinute = uefi::Seconds(60);
constexpr size_t kLeastInAMinute = 60 * kKiB;

}  // namespace

EFI_STATUS TransferPace::Start() {
  minute_ =
      TRY(Traced(uefi::CreateTimerEvent(TimerPeriodic, kMinute), "Create Time Event fail = %r\n"));
  this_minute_ = 0;
  too_slow_ = false;
  return EFI_SUCCESS;
}

bool TransferPace::IsTooSlow() {
  if (!too_slow_ && minute_ && minute_.Check()) {
    too_slow_ = this_minute_ < kLeastInAMinute;
    if (too_slow_) NetDebugPrint("HTTP transfer too slow: %d bytes in a minute\n", this_minute_);
    this_minute_ = 0;
  }
  return too_slow_;
}

}  // namespace vorq::net
