#include "update/net/wait.h"

#include "uefi/firmware.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

// In microseconds. The stalls grow, so that data that is on its way is fetched at once.
constexpr size_t kFirstStall = 10;
constexpr size_t kLongestStall = 2000;

}  // namespace

EFI_STATUS WaitUntil(const std::function<bool()>& done, uint64_t limit) {
  if (done()) return EFI_SUCCESS;
  const uefi::Event deadline =
      TRY(Traced(uefi::CreateTimerEvent(TimerRelative, limit), "Create Time Event fail = %r\n"));
  for (size_t stall = kFirstStall; !done(); stall = std::min(2 * stall, kLongestStall)) {
    if (deadline.Check()) return EFI_TIMEOUT;
    uefi::BootServices().Stall(stall);
  }
  return EFI_SUCCESS;
}

EFI_STATUS Completion::Create() {
  event_ = TRY(uefi::Event::Create(EVT_NOTIFY_SIGNAL, [this] { done_ = true; }));
  return EFI_SUCCESS;
}

EFI_EVENT Completion::Arm() {
  done_ = false;
  return event_.Get();
}

}  // namespace vorq::net
