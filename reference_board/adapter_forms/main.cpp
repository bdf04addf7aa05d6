#include "reference_board/adapter_forms/adapter_forms.h"
#include "reference_board/common/resident.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::AdapterForms>();
}
