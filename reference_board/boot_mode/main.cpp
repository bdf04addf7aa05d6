#include "reference_board/boot_mode/boot_mode.h"
#include "reference_board/common/resident.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::BootMode>();
}
