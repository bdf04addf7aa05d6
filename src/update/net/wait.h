// Waiting for a network driver. No wait is without a limit.
#pragma once

#include "uefi/event.h"

namespace vorq::net {

// Asks `done`, which may poll a driver, with a short stall in between. EFI_TIMEOUT after `limit`.
EFI_STATUS WaitUntil(const std::function<bool()>& done, uint64_t limit);

// The event of a completion token, and whether the driver has signalled it.
class Completion : Pinned {
 public:
  EFI_STATUS Create();
  // The event, for a request that is about to be made.
  EFI_EVENT Arm();
  bool IsDone() const { return done_; }

  // Polls the driver until it has completed the request. When `stop` says so first, the wait ends
  // as if the limit had passed.
  template <typename Protocol>
  EFI_STATUS Await(Protocol& driver, uint64_t limit, const std::function<bool()>& stop = {}) const {
    bool stopped = false;
    TRY(WaitUntil(
        [&] { return IsDone() || (driver.Poll(&driver), IsDone()) || (stopped = stop && stop()); },
        limit));
    return stopped ? EFI_TIMEOUT : EFI_SUCCESS;
  }

 private:
  uefi::Event event_;
  volatile bool done_ = false;
};

}  // namespace vorq::net
