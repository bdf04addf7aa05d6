#include "post/boot/launch.h"

#include "contracts/boot_platform.h"
#include "engine/hooks.h"
#include "post/boot/boot_options.h"
#include "post/boot/image_loader.h"
#include "post/boot/shell_watch.h"
#include "post/boot/status_codes.h"
#include "post/boot/violation_message.h"
#include "post/legacy/bbs_table.h"
#include "post/legacy/priorities.h"
#include "post/post.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "post/screen/post_messages.h"
#include "post/screen/text_screen.h"
#include "post/security/hdd_security.h"
#include "uefi/abi/file_system.h"
#include "uefi/abi/firmware_volume.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"
#include "uefi/status_code.h"

namespace vorq::post {
namespace {

using engine::CallHook;
using engine::HookId;

void ReportFailure(OnFailure on_failure, uint32_t code) {
  if (on_failure == OnFailure::Report) uefi::ReportStatus(uefi::kMajorErrorCode, code);
}

// The loader gets the resolution of the logo, which an operating system may keep on the screen.
void PrepareEfiBoot(PostDisplay& display) {
  CallHook(HookId::HookBeforeEfiBoot);
  const std::optional<gfx::Size> logo_screen = display.logo_screen_size;
  if (logo_screen && display.GetGraphicsResolution() != logo_screen) {
    display.SetClosestGraphicsMode(*logo_screen);
  }
  uefi::BroadcastProtocolGuid(boot_signal::kImageStarts);
}

void PrepareLegacyBoot(PublishedBgrt& bgrt) {
  CallHook(HookId::HookBeforeLegacyBoot);
  bgrt.RemoveBgrtTable();
}

EFI_STATUS LaunchThroughPlatform(Post& post, bool legacy) {
  std::optional<ShellWatch> shell_watch;
  if (legacy) {
    PrepareLegacyBoot(post.bgrt());
    // The platform starts the legacy boot itself, so its drivers hear of it as of any image.
    uefi::BroadcastProtocolGuid(boot_signal::kImageStarts);
  } else {
    PrepareEfiBoot(post.display());
    shell_watch.emplace(post);
  }
  const auto* launcher = uefi::FindProtocol<FastBootLauncherProtocol>();
  return launcher != nullptr ? launcher->Launch() : EFI_UNSUPPORTED;
}

void LeaveGraphicsScreen(Post& post) {
  EFI_CONSOLE_CONTROL_PROTOCOL* control = post.display().console_control;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  if (control != nullptr) control->GetMode(control, &mode, nullptr, nullptr);
  if (mode != EfiConsoleControlScreenGraphics) return;
  post.display().SetConsoleScreenMode(EfiConsoleControlScreenText);
  post.bgrt().ClearBgrtDisplayedStatus();
}

EFI_STATUS LaunchLegacy(Post& post, const uefi::DevicePath& path) {
  LeaveGraphicsScreen(post);
  PrepareLegacyBoot(post.bgrt());
  const auto bios = LocateLegacyBios();
  const EFI_STATUS status =
      bios ? (*bios)->LegacyBoot(*bios, path.Get(), 0, nullptr) : bios.Status();
  ShowSecurityViolationMessageText(post, status);
  CallHook(HookId::HookAfterLegacyBoot);
  uefi::BroadcastProtocolGuid(boot_signal::kLaunchReturned);
  return status;
}

EFI_STATUS StartLoadedImage(Post& post, EFI_HANDLE image, ByteView load_options) {
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut) {
    out->EnableCursor(out, false);
  }
  Bytes own_options = ToVector(load_options);  // The image may write to them.
  if (auto* loaded = uefi::FindProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
    loaded->LoadOptions = own_options.empty() ? nullptr : own_options.data();
    loaded->LoadOptionsSize = static_cast<uint32_t>(own_options.size());
  }
  PrepareEfiBoot(post.display());
  const ShellWatch shell_watch(post);
  return uefi::BootServices().StartImage(image, nullptr, nullptr);
}

EFI_STATUS LaunchEfi(Post& post, const uefi::DevicePath& path, ByteView load_options,
                     OnFailure on_failure) {
  const uefi::ScopedTpl application_level(TPL_APPLICATION);
  const Result<EFI_HANDLE> image = LoadBootImage(post, path);
  if (!image) {
    ReportFailure(on_failure, kCodeLoadFailed);
    return image.Status();
  }
  const EFI_STATUS status = StartLoadedImage(post, *image, load_options);
  CallHook(HookId::HookAfterEfiBoot);
  uefi::BroadcastProtocolGuid(boot_signal::kLaunchReturned);
  post.display().ClearGraphicsScreen();
  post.text_screen().ForgetConsoleContent();
  if (Succeeded(status)) {
    post.bgrt().ClearBgrtDisplayedStatus();
    return status;
  }
  ReportFailure(on_failure, kCodeImageFailed);
  post.text_screen().ClearTextScreen();
  post.text_screen().ClearConsole(kWhiteOnBlack);
  post.messages().SetPostCursor(0, post.text_screen().last_row());
  return status;
}

// Launches the path that `extend` makes of each handle's own, until an image succeeds. An image may
// add or remove devices, so the handles are listed anew after each.
template <typename Extend>
EFI_STATUS LaunchFromEach(Post& post, const EFI_GUID& protocol, Extend extend) {
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (size_t i = 0; Failed(status); ++i) {
    const std::vector<EFI_HANDLE> handles = uefi::LocateHandles(protocol);
    if (i >= handles.size()) break;
    Result<uefi::DevicePath> path = uefi::DevicePath::OfHandle(handles[i]);
    if (!path) continue;
    extend(*path);
    status = LaunchBootImage(post, *path, {}, OnFailure::KeepQuiet);
  }
  return status;
}

}  // namespace

EFI_STATUS LaunchBootImage(Post& post, const uefi::DevicePath& path, ByteView load_options,
                           OnFailure on_failure) {
  const ScopedValue booting(post.status, PostStatus::Booting);
  TRY(uefi::SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT));
  uefi::ReportStatus(EFI_PROGRESS_CODE, kCodeLaunching);
  FinishHddSecurity(post);

  const bool legacy = GetBbsDeviceType(path).has_value();
  if (post.boot_flow == BootFlow::NoSetup) return LaunchThroughPlatform(post, legacy);
  post.text_screen().SetTextGrid(kFullGrid);
  return legacy ? LaunchLegacy(post, path) : LaunchEfi(post, path, load_options, on_failure);
}

EFI_STATUS LaunchBootOption(Post& post, const BootOptionEntry& option) {
  // The image may enter setup, where the option can be deleted.
  const LoadOption own = option;
  uefi::WriteVariable(kBootCurrent, uefi::kVolatileRuntime, BytesOf(option.number));
  const EFI_STATUS status = LaunchBootImage(post, own.path, own.optional_data, OnFailure::Report);
  uefi::DeleteVariable(kBootCurrent);
  return status;
}

EFI_STATUS BootOptionByNumber(Post& post, uint16_t number, std::span<const uint16_t> order) {
  const BootOptionEntry* option = post.boot_options().boot.Find(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  if (post.boot_flow != BootFlow::NoSetup)
    UpdateBbsPriorityForBoot(post.boot_options().boot, *option, order);
  return LaunchBootOption(post, *option);
}

EFI_STATUS BootFromProtocolHandles(Post& post, const EFI_GUID& file) {
  return LaunchFromEach(post, EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
                        [&file](uefi::DevicePath& path) {
                          path.Append(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, BytesOf(file));
                        });
}

EFI_STATUS BootFromRemovableMedia(Post& post, StringView file) {
  return LaunchFromEach(post, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid,
                        [file](uefi::DevicePath& path) { path.AppendFile(file); });
}

}  // namespace vorq::post
