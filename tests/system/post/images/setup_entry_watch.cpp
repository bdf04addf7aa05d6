// Logs the POST status and the installed form browsers when setup is entered.
#include "contracts/boot_platform.h"
#include "contracts/post_manager.h"
#include "tests/system/harness/run_at_signal.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

void Report() {
  const auto browsers = uefi::LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  const bool ours = browsers == uefi::LocateHandles(PostManagerProtocol::kGuid);
  Log(u"setup entry: status %d, %d form browser, %s",
      uefi::FindProtocol<PostManagerProtocol>()->GetPostStatus(), browsers.size(),
      ours ? u"beside the POST manager" : u"another driver's");
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::RunAtSignal<vorq::boot_signal::kSetupEntry, vorq::board::Report>();
}
