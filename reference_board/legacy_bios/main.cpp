#include "reference_board/common/resident.h"
#include "reference_board/legacy_bios/legacy_bios.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::LegacyBios>();
}
