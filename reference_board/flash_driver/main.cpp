#include "reference_board/common/resident.h"
#include "reference_board/flash_driver/flash_driver.h"
#include "uefi/abi/system_table.h"
#include "uefi/hardware.h"
#include "uefi/runtime/heap.h"

namespace {

using vorq::board::FlashDriver;

// The updater unloads the driver of an image that is not flashed after all.
EFI_STATUS Unload(EFI_HANDLE /*image*/) {
  delete &FlashDriver::Get();
  vorq::uefi::GetHeap().ReleaseChunks();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image) {
  TRY(vorq::uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image))->Unload = Unload;
  return vorq::board::StartResident<FlashDriver>(vorq::uefi::Hardware::Get());
}
