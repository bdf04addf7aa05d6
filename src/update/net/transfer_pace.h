// Whether a transfer still comes at a pace worth waiting for.
#pragma once

#include "uefi/event.h"

namespace vorq::net {

// A peer that sends a byte now and then keeps every receive short of the silence limit. A transfer
// is given up when a minute of it has brought less than 60 KiB, about 1 KiB/s.
class TransferPace : Pinned {
 public:
  EFI_STATUS Start();
  void Count(size_t bytes) { this_minute_ += bytes; }
  // Also asked while a receive waits, so that the minute ends on time.
  bool IsTooSlow();

 private:
  uefi::Event minute_;
  size_t this_minute_ = 0;
  bool too_slow_ = false;
};

}  // namespace vorq::net
