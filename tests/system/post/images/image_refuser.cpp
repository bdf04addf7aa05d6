// Refuses to load any file named refused.efi, as a Secure Boot policy would.
#include "base/instance.h"
#include "reference_board/common/patch.h"
#include "reference_board/common/resident.h"
#include "uefi/device_path.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

class ImageRefuser : public Instance<ImageRefuser> {
 public:
  EFI_STATUS Start() {
    EFI_BOOT_SERVICES& services = uefi::BootServices();
    load_.Apply(services.LoadImage, [](auto policy, auto parent, auto path, auto... rest) {
      const uefi::DevicePath copy = uefi::DevicePath::Copy(path);
      const auto file = copy.Find(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
      if (file && Utf16FromBytes(file->Data()) == u"\\refused.efi") return EFI_ACCESS_DENIED;
      return Get().load_.Original()(policy, parent, path, rest...);
    });
    uefi::UpdateTableCrc(services.Hdr);
    return EFI_SUCCESS;
  }

 private:
  Patch<decltype(EFI_BOOT_SERVICES::LoadImage)> load_;
};

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::ImageRefuser>();
}
