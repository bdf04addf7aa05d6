#include "reference_board/common/resident.h"
#include "reference_board/on_screen_keyboard/on_screen_keyboard.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::OnScreenKeyboard>();
}
