// Starts the setup driver from the volume once more. The dispatcher does not tell what a driver
// answered, nor what it left behind.

#include "reference_board/common/log.h"
#include "uefi/abi/hii.h"
#include "uefi/device_path.h"
#include "uefi/firmware.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

namespace vorq {
namespace {

constexpr EFI_GUID kSetupDriverFile = "6F2B9C41-7D35-4A8E-B1C6-3E90A5D47F28"_guid;

void LogCensus() {
  size_t list_bytes = 0;
  const auto* database = uefi::FindProtocol<EFI_HII_DATABASE_PROTOCOL>();
  database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &list_bytes, nullptr);
  board::Log(u"census: %d handles, %d package lists", uefi::LocateAllHandles().size(),
             list_bytes / sizeof(EFI_HII_HANDLE));
}

EFI_STATUS Probe(EFI_HANDLE image) {
  const auto* loaded = TRY(uefi::HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image));
  uefi::DevicePath path = TRY(uefi::DevicePath::OfHandle(loaded->DeviceHandle));
  path.Append(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(kSetupDriverFile));

  LogCensus();
  EFI_HANDLE driver = nullptr;
  TRY(uefi::BootServices().LoadImage(false, image, path.Get(), nullptr, 0, &driver));
  board::Log(u"entry: %r", uefi::BootServices().StartImage(driver, nullptr, nullptr));
  LogCensus();
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE image) { return vorq::Probe(image); }
