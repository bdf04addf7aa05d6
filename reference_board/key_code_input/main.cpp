#include "reference_board/common/resident.h"
#include "reference_board/key_code_input/key_code_input.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::KeyCodeInput>();
}
