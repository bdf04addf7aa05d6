#include "reference_board/common/resident.h"
#include "reference_board/console_font/console_font.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::ConsoleFont>();
}
