#include "reference_board/common/resident.h"
#include "reference_board/image_source/image_source.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::ImageSource>();
}
