// Logs what the drivers tell each other.
#pragma once

#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "uefi/abi/status_code.h"
#include "uefi/event.h"

namespace vorq::board {

// Writes "status <type> <value>" for the status codes of drivers, and "signal <GUID>" for each GUID
// that is installed without an interface on a new handle.
class EventLog : public Instance<EventLog> {
 public:
  ~EventLog();

  EFI_STATUS Start();

 private:
  Patch<decltype(EFI_BOOT_SERVICES::InstallProtocolInterface)> install_;
  Patch<decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode)> report_;
  uefi::Event exit_boot_services_;
};

}  // namespace vorq::board
