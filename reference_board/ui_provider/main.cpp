#include "reference_board/common/resident.h"
#include "reference_board/ui_provider/ui_provider.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::LineUiProvider>();
}
