#include "reference_board/common/resident.h"
#include "reference_board/inventory/inventory.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::Inventory>();
}
