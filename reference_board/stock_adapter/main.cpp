#include "reference_board/common/resident.h"
#include "reference_board/stock_adapter/stock_adapter.h"

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::StockAdapter>();
}
