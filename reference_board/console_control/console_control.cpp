#include "reference_board/console_control/console_control.h"

#include "reference_board/common/log.h"
#include "uefi/abi/graphics.h"
#include "uefi/firmware.h"

namespace vorq::board {

EFI_STATUS ConsoleControl::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleControl::GetMode(Protocol* /*self*/, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode,
                                   bool* has_graphics, bool* locked) {
  if (mode != nullptr) *mode = Get().mode_;
  if (has_graphics != nullptr) {
    *has_graphics = uefi::FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() != nullptr;
  }
  if (locked != nullptr) *locked = Get().locked_;
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleControl::SetMode(Protocol* /*self*/, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (mode >= EfiConsoleControlScreenMaxValue) return EFI_INVALID_PARAMETER;
  if (std::exchange(Get().mode_, mode) == mode) return EFI_SUCCESS;
  const bool graphics = mode == EfiConsoleControlScreenGraphics;
  Log(u"console: %s", graphics ? u"graphics" : u"text");
  if (auto* console = uefi::SystemTable().ConOut; graphics && console != nullptr) {
    console->EnableCursor(console, false);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ConsoleControl::LockStdIn(Protocol* /*self*/, const char16_t* password) {
  if (password == nullptr) return EFI_INVALID_PARAMETER;
  bool& locked = Get().locked_;
  locked = !locked;
  Log(u"console: %s", locked ? u"locked" : u"unlocked");
  return EFI_SUCCESS;
}

}  // namespace vorq::board
