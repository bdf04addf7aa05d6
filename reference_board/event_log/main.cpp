#include "reference_board/common/resident.h"
#include "reference_board/event_log/event_log.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::EventLog>();
}
