#include "driver/console_watch.h"

#include "contracts/pointer_device.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/screen/post_screen.h"
#include "uefi/abi/device_path.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq {
namespace {

// By Console.
constexpr EFI_GUID kConsoleProtocols[] = {
    EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid,   EFI_CONSOLE_CONTROL_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid,
    PointerDeviceProtocol::kGuid,
};

// Where one handle carries both consoles, keys are read from that one.
void UseOutputHandleForInput() {
  EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  if (!uefi::HandleProtocol<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(system.ConsoleOutHandle)) return;
  system.ConsoleInHandle = system.ConsoleOutHandle;
  uefi::UpdateTableCrc(system.Hdr);
}

}  // namespace

EFI_STATUS ConsoleWatch::RegisterConsoleNotifications() {
  for (const Console console : {Graphics, Control, Input, Output, Pointer}) {
    const auto notify = [this, console] { OnConsoleProtocolNotify(console); };
    watches_[console] = uefi::ProtocolWatch::Create(kConsoleProtocols[console], notify).ValueOr({});
    watches_[console].Signal();
  }
  const auto choose_graphics = [this] { post_.display().LocateGraphicsOutput(); };
  graphics_choice_ =
      TRY(uefi::ProtocolWatch::Create(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, choose_graphics));
  graphics_choice_.Signal();
  return EFI_SUCCESS;
}

void ConsoleWatch::OnConsoleProtocolNotify(Console console) {
  if (post_.status >= PostStatus::Setup) return;
  EFI_HANDLE handle = NextHandleOf(console);
  if (handle == nullptr) return;
  if (console == Graphics) {
    post_.display().graphics = uefi::FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
  }
  if (present_[console]) return;
  if (console == Input) {
    if (uefi::SystemTable().ConIn == nullptr) return;
    UseOutputHandleForInput();
  }
  present_[console] = true;
  StartPostScreenWhenComplete();
}

// A graphics output without a device path is the console splitter's, not a display.
EFI_HANDLE ConsoleWatch::NextHandleOf(Console console) const {
  while (const std::optional<EFI_HANDLE> handle = watches_[console].NextHandle()) {
    if (console != Graphics || uefi::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(*handle))
      return *handle;
  }
  return nullptr;
}

void ConsoleWatch::StartPostScreenWhenComplete() const {
  const bool complete =
      present_[Graphics] && present_[Control] && present_[Input] && present_[Output];
  bool& started = post_.screen().started;
  if (!complete || uefi::SystemTable().ConIn == nullptr || started) return;
  post::StartPostScreen(post_);
  post::FinishPostScreenStart(post_);
  started = true;
}

}  // namespace vorq
