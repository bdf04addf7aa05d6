// The switch between the text screen and the graphics screen.
#pragma once

#include "base/instance.h"
#include "uefi/abi/console.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Text and graphics share one frame buffer here, so the switch only has the cursor to hide. The
// board cannot lock its keyboard: LockStdIn alternates the state that GetMode reports, and keys
// keep arriving.
class ConsoleControl : public Instance<ConsoleControl> {
 public:
  EFI_STATUS Start();

 private:
  using Protocol = EFI_CONSOLE_CONTROL_PROTOCOL;

  static EFI_STATUS GetMode(Protocol* self, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode,
                            bool* has_graphics, bool* locked);
  static EFI_STATUS SetMode(Protocol* self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode);
  static EFI_STATUS LockStdIn(Protocol* self, const char16_t* password);

  EFI_CONSOLE_CONTROL_SCREEN_MODE mode_ = EfiConsoleControlScreenText;
  bool locked_ = false;
  Protocol protocol_ = {GetMode, SetMode, LockStdIn};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
