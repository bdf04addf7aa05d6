#include "reference_board/common/resident.h"
#include "reference_board/sensors/sensors.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::Sensors>();
}
