// Makes the emulator's stock firmware behave like the lower half of a mainboard's.
#pragma once

#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "uefi/event.h"

namespace vorq::board {

// The stock firmware write-protects three global variables and overwrites two more at each start.
// This driver keeps stand-ins for the five under a vendor of its own, until the operating system
// takes over, and one for LangCodes, through which the stock firmware keeps Lang in step with
// PlatformLang. It also takes the stock firmware's own menu out of the boot options and hot keys,
// and its logo out of the ACPI tables.
class StockAdapter : public Instance<StockAdapter> {
 public:
  ~StockAdapter() { RestoreServices(); }

  EFI_STATUS Start();

 private:
  void RedirectServices();
  void RestoreServices();

  Patch<decltype(EFI_RUNTIME_SERVICES::GetVariable)> get_variable_;
  Patch<decltype(EFI_RUNTIME_SERVICES::SetVariable)> set_variable_;
  uefi::Event exit_boot_services_;
};

}  // namespace vorq::board
