// Flashes \X.CAP of its own disk with the board's driver, and shows nothing meanwhile.
#include "contracts/flash_update.h"
#include "uefi/file.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

EFI_STATUS ImageMain(EFI_HANDLE image) {
  namespace uefi = vorq::uefi;
  using vorq::Buffer;
  using vorq::FlashUpdateProtocol;
  EFI_HANDLE disk = TRY(uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image))->DeviceHandle;
  const Buffer capsule = TRY(TRY(TRY(uefi::File::OpenVolume(disk)).Open(u"\\X.CAP")).ReadAll());
  const uint32_t answer = TRY(uefi::LocateProtocol<FlashUpdateProtocol>())
                              ->Flash(
                                  capsule.data(), [] {}, FlashUpdateProtocol::kUpdateFlags);
  return answer == FlashUpdateProtocol::kSuccess ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}
