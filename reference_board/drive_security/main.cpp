#include "reference_board/common/resident.h"
#include "reference_board/drive_security/drive_security.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::DriveSecurity>();
}
