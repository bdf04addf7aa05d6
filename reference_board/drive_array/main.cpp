#include "reference_board/common/resident.h"
#include "reference_board/drive_array/drive_array.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::DriveArray>();
}
