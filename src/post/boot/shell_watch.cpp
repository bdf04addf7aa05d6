#include "post/boot/shell_watch.h"

#include "post/post.h"
#include "post/screen/bgrt.h"
#include "post/screen/post_display.h"
#include "uefi/firmware.h"

namespace vorq::post {
namespace {

constexpr EFI_GUID kShellInterfaceGuid = "47C7B223-C42A-11D2-8E57-00A0C969723B"_guid;
constexpr EFI_GUID kShellProtocolGuid = "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid;
constexpr size_t kShellTextMode = 3;

}  // namespace

ShellWatch::ShellWatch(Post& post) : post_(post) {
  const auto watch = [this](const EFI_GUID& guid) {
    return uefi::ProtocolWatch::Create(guid, [this] { OnBootCleanupEvent(); }).ValueOr({});
  };
  old_shell_ = watch(kShellInterfaceGuid);
  shell_ = watch(kShellProtocolGuid);
}

void ShellWatch::OnBootCleanupEvent() {
  old_shell_ = {};
  shell_ = {};
  post_.bgrt().ClearBgrtDisplayedStatus();
  post_.display().ClearGraphicsScreen();
  if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = uefi::SystemTable().ConOut) {
    out->ClearScreen(out);
    out->EnableCursor(out, true);
    out->SetMode(out, kShellTextMode);
  }
}

}  // namespace vorq::post
