// Makes the emulator's stock firmware behave like the lower half of a mainboard's.
#pragma once

#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "uefi/event.h"

namespace vorq::board {

// The vendor of the board's stand-ins for variables of the global vendor.
inline constexpr EFI_GUID kStandInVendor = "4E8D62B1-F07C-4395-A6D4-1B3C9E75A08F"_guid;

// The stock firmware write-protects three global variables and overwrites two more at each start.
// This driver keeps stand-ins for four of them under a vendor of its own, until the operating
// system takes over, and one for LangCodes, through which the stock firmware keeps Lang in step
// with PlatformLang; the fifth, Timeout, stays the standard variable for setup and the operating
// system alike (timeout_mirror.h). It also takes the stock firmware's own menu out of the boot
// options and hot keys, and its logo out of the ACPI tables.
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
