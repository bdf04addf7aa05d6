#include "update/image/flash_driver.h"

#include <algorithm>

#include "base/format.h"
#include "uefi/firmware.h"
#include "update/image/capsule.h"
#include "update/image/image_search.h"

namespace vorq::update {
namespace {

constexpr EFI_GUID kFlashGuid = FlashUpdateProtocol::kGuid;
// A handle ends with its last protocol. This one keeps it for the interface that is to return.
constexpr EFI_GUID kPlaceholderGuid = "3E5C0B74-9A18-4D62-B7F3-C41D86A2E905"_guid;

Result<void*> UninstallFlashInterface(EFI_HANDLE handle) {
  void* interface = TRY(uefi::HandleProtocol(handle, kFlashGuid));
  TRY(uefi::BootServices().UninstallProtocolInterface(handle, &kFlashGuid, interface));
  return interface;
}

}  // namespace

FirmwareIdentity IdentityOf(const FlashUpdateProtocol& flash) {
  const FlashImageInfo info = *flash.info;
  // The fields are packed, and so cannot be passed by reference.
  const auto text = [](const char* field) { return Format(u"%a", field); };
  return {text(info.model), text(info.version_major) + text(info.version_minor),
          text(info.build_date)};
}

EFI_STATUS VerifyBiosImage(ByteView image, FlashUpdateProtocol& flash) {
  *flash.info->mode = FlashUpdateProtocol::kUpdateMode;
  const FlashUpdateProtocol::Progress unwatched = [] {};
  const uint32_t answer =
      flash.Verify(image.data(), unwatched, FlashUpdateProtocol::kUpdateFlags, &flash);
  return answer == FlashUpdateProtocol::kSuccess ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

FlashUpdateProtocol* RunningFlashDriver() { return uefi::FindProtocol<FlashUpdateProtocol>(); }

ImageFlashDriver::~ImageFlashDriver() {
  EFI_BOOT_SERVICES& services = uefi::BootServices();
  if (started_ != nullptr) {
    // A driver that cannot be unloaded stays in memory, but without its interface.
    services.UnloadImage(started_);
    const std::vector<EFI_HANDLE> handles =
        started_handles_.empty() ? SearchStartedHandles().ValueOr({}) : started_handles_;
    for (EFI_HANDLE handle : handles) static_cast<void>(UninstallFlashInterface(handle));
  }
  for (Displaced& old : displaced_) {
    services.InstallProtocolInterface(&old.handle, &kFlashGuid, EFI_NATIVE_INTERFACE,
                                      old.interface);
  }
}

EFI_STATUS ImageFlashDriver::Admit(ByteView file) {
  // Without a judge, not even the capsule header is read.
  FlashUpdateProtocol* running = RunningFlashDriver();
  if (running == nullptr) return EFI_SECURITY_VIOLATION;
  const Result<ByteView> image = CheckCapsuleSize(file);
  if (!image) return EFI_SECURITY_VIOLATION;
  image_ = *image;
  if (Failed(VerifyBiosImage(image_, *running))) return EFI_SECURITY_VIOLATION;

  TRY(LoadFlashDriverFromImage(*running));
  if (flash_ == nullptr || Failed(VerifyBiosImage(image_, *flash_))) return EFI_SECURITY_VIOLATION;
  return EFI_SUCCESS;
}

EFI_STATUS ImageFlashDriver::Flash(FlashUpdateProtocol::Progress progress) const {
  *flash_->info->mode = FlashUpdateProtocol::kUpdateMode;
  const uint32_t answer = flash_->Flash(image_.data(), progress, FlashUpdateProtocol::kUpdateFlags);
  return answer == FlashUpdateProtocol::kSuccess ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ImageFlashDriver::LoadFlashDriverFromImage(const FlashUpdateProtocol& running) {
  ImageSearch search;
  const ByteView volumes = TRY(SkipCapsuleHeader(image_));
  const ByteView code =
      TRY(search.FindFfsSection(volumes, kFlashDriverFile, EFI_SECTION_PE32)).data;
  TRY(DisplaceRunningDriver(running));

  EFI_BOOT_SERVICES& services = uefi::BootServices();
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS loaded =
      services.LoadImage(false, uefi::ImageHandle(), nullptr, code.data(), code.size(), &handle);
  // With this status the image is loaded, but may not be started.
  if (loaded == EFI_SECURITY_VIOLATION && handle != nullptr) services.UnloadImage(handle);
  if (Failed(loaded)) return EFI_SECURITY_VIOLATION;
  // The firmware unloads a driver that fails to start.
  if (Failed(services.StartImage(handle, nullptr, nullptr))) return EFI_LOAD_ERROR;
  started_ = handle;
  started_handles_ = TRY(SearchStartedHandles());
  // Only the interface that the image's driver installed speaks for it.
  if (!started_handles_.empty())
    flash_ = uefi::FindProtocol<FlashUpdateProtocol>(started_handles_[0]);
  return EFI_SUCCESS;
}

// A driver that stayed would answer in place of the image's own. The one that judged the image must
// be among those taken away: a search that missed it would leave it to be taken for the new one.
EFI_STATUS ImageFlashDriver::DisplaceRunningDriver(const FlashUpdateProtocol& running) {
  bool judge_displaced = false;
  for (EFI_HANDLE handle : TRY(uefi::SearchHandles(kFlashGuid))) {
    auto placeholder = TRY(uefi::InstalledProtocol::Install(kPlaceholderGuid, nullptr, handle));
    void* interface = TRY(UninstallFlashInterface(handle));
    judge_displaced = judge_displaced || interface == &running;
    displaced_.push_back({handle, interface, std::move(placeholder)});
  }
  return judge_displaced ? EFI_SUCCESS : EFI_NOT_FOUND;
}

Result<std::vector<EFI_HANDLE>> ImageFlashDriver::SearchStartedHandles() const {
  std::vector<EFI_HANDLE> handles = TRY(uefi::SearchHandles(kFlashGuid));
  std::erase_if(handles, [this](EFI_HANDLE handle) {
    return std::ranges::any_of(displaced_,
                               [handle](const Displaced& old) { return old.handle == handle; });
  });
  return handles;
}

}  // namespace vorq::update
