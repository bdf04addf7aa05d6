#include "reference_board/common/resident.h"
#include "reference_board/post_banner/post_banner.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::PostBanner>();
}
