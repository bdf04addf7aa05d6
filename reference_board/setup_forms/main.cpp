#include "reference_board/common/resident.h"
#include "reference_board/setup_forms/setup_forms.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::SetupForms>();
}
