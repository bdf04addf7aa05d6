#include "reference_board/common/resident.h"
#include "reference_board/platform_services/platform_services.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::PlatformServices>();
}
