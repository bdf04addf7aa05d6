#include "reference_board/boot_sequence/boot_sequence.h"

#include "contracts/key_code_input.h"
#include "contracts/load_option.h"
#include "contracts/post_manager.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "uefi/abi/file_system.h"
#include "uefi/device_path.h"
#include "uefi/event.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

void ConnectAllDevices() {
  for (EFI_HANDLE handle : uefi::LocateAllHandles()) {
    uefi::BootServices().ConnectController(handle, nullptr, nullptr, true);
  }
}

void StartDefaultLoaders() {
  EFI_BOOT_SERVICES& services = uefi::BootServices();
  for (EFI_HANDLE volume : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const uefi::DevicePath path = uefi::BuildFilePathForHandle(volume, kFallbackBootFile);
    EFI_HANDLE image = nullptr;
    if (Succeeded(services.LoadImage(true, uefi::ImageHandle(), path.Get(), nullptr, 0, &image))) {
      Log(u"boot sequence: the default loader returned %r",
          services.StartImage(image, nullptr, nullptr));
    }
  }
}

void AskToTryAgain() {
  const EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  system.ConOut->OutputString(system.ConOut, u"Nothing to start. Press a key to try again.\r\n");
  KeyCodeInputProtocol* input = OpenKeyCodeInput().ValueOr(nullptr);
  Require(input != nullptr && uefi::WaitForEvent({input->wait_for_key}), "there is no keyboard");
  static_cast<void>(ReadFirstKeyOfBurst(*input));
}

}  // namespace

EFI_STATUS BootSequence::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

void BootSequence::Run() {
  uefi::BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  // PostBootMain returns when it gives up a fast boot; the next round is an ordinary one.
  for (;;) {
    ConnectAllDevices();
    uefi::BroadcastProtocolGuid(kDevicesConnected);
    uefi::BroadcastProtocolGuid(kBeforePostMain);
    if (const auto* manager = uefi::FindProtocol<PostManagerProtocol>()) {
      Log(u"boot sequence: calling PostBootMain");
      Log(u"boot sequence: PostBootMain returned %r", manager->PostBootMain());
    } else {
      Log(u"boot sequence: no POST manager");
      StartDefaultLoaders();
      AskToTryAgain();
    }
  }
}

}  // namespace vorq::board
