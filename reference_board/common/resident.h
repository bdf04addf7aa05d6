// The entry of a board driver.
#pragma once

#include <memory>
#include <utility>

#include "base/result.h"
#include "reference_board/common/log.h"
#include "uefi/image_main.h"

namespace vorq::board {

// A driver is a class with `EFI_STATUS Start()` whose destructor undoes all that Start did. Once
// started it lives as long as the boot services do. The dispatcher keeps a failure to itself, so it
// is logged here.
template <typename Driver, typename... Args>
EFI_STATUS StartResident(Args&&... args) {
  auto driver = std::make_unique<Driver>(std::forward<Args>(args)...);
  if (const EFI_STATUS status = driver->Start(); Failed(status)) {
    Log(u"driver failed to start: %r", status);
    return status;
  }
  static_cast<void>(driver.release());
  return EFI_SUCCESS;
}

}  // namespace vorq::board
