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

  // Polls the driver until it has completed the request.
  template <typename Protocol>
  EFI_STATUS Await(Protocol& driver, uint64_t limit) const {
    return WaitUntil([&] { return IsDone() || (driver.Poll(&driver), IsDone()); }, limit);
  }

 private:
  uefi::Event event_;
  volatile bool done_ = false;
};

}  // namespace vorq::net
