#include "post/boot/image_loader.h"

#include "base/buffer.h"
#include "contracts/load_option.h"
#include "engine/driver_health.h"
#include "post/boot/short_form_path.h"
#include "post/boot/violation_message.h"
#include "uefi/abi/file_system.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

Result<EFI_HANDLE> LoadOrExplain(Post& post, const uefi::DevicePath& path) {
  Result<EFI_HANDLE> image = LoadImageOnce(path);
  if (!image) ShowSecurityViolationMessage(post, image.Status());
  return image;
}

// The file system that the path names, when it names no file on it.
Result<EFI_HANDLE> FindFallbackVolume(const uefi::DevicePath& path) {
  if (const std::optional<EFI_HANDLE> usb = ExpandUsbDevicePath(path)) return *usb;
  const auto located = uefi::LocateDevicePath(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path);
  if (!located || !located->remaining.IsEmpty()) return EFI_NOT_FOUND;
  return located->handle;
}

// A drive notices that its medium was changed only when it is read.
void ReadFirstBlock(EFI_HANDLE volume) {
  auto* device = uefi::FindProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (device == nullptr) return;
  if (Result<Buffer> block = Buffer::Allocate(device->Media->BlockSize)) {
    device->ReadBlocks(device, device->Media->MediaId, 0, block->size(), block->data());
  }
}

}  // namespace

Result<EFI_HANDLE> LoadImageOnce(const uefi::DevicePath& path) {
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status =
      uefi::BootServices().LoadImage(true, uefi::ImageHandle(), path.Get(), nullptr, 0, &image);
  if (status == EFI_SECURITY_VIOLATION && image != nullptr) uefi::BootServices().UnloadImage(image);
  TRY(status);
  return image;
}

Result<EFI_HANDLE> LoadBootImage(Post& post, const uefi::DevicePath& path) {
  const uefi::DevicePath full_path = ExpandHardDriveDevicePath(path).value_or(path);
  if (Result<EFI_HANDLE> image = LoadOrExplain(post, full_path)) return image;
  if (Succeeded(engine::RepairDeviceBeforeBoot(full_path))) {
    if (Result<EFI_HANDLE> image = LoadOrExplain(post, full_path)) return image;
  }
  EFI_HANDLE volume = TRY(FindFallbackVolume(full_path));
  const uefi::DevicePath fallback = uefi::BuildFilePathForHandle(volume, kFallbackBootFile);
  ReadFirstBlock(volume);
  return LoadOrExplain(post, fallback);
}

}  // namespace vorq::post
