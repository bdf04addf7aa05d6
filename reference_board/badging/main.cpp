#include "reference_board/badging/badging.h"
#include "reference_board/common/resident.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::Badging>();
}
