#include "reference_board/common/resident.h"
#include "reference_board/console_control/console_control.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::ConsoleControl>();
}
