#include "reference_board/common/resident.h"
#include "reference_board/fan_chip/fan_chip.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::FanChip>();
}
