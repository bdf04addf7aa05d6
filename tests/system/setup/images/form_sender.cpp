// Opens setup on the add-in card's forms three times, through the form browser, during POST.
#include "contracts/boot_platform.h"
#include "engine/forms/hii_packages.h"
#include "engine/ifr/opcode.h"
#include "forms/adapter.h"
#include "reference_board/common/log.h"
#include "tests/system/harness/run_at_signal.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

bool IsAdapter(EFI_HII_HANDLE handle) {
  const engine::IfrCode package = engine::GetFormsPackage(handle);
  if (!package) return false;
  const engine::Opcode formset(ByteView(*package).subspan(sizeof(EFI_HII_PACKAGE_HEADER)));
  return formset.As<EFI_IFR_FORM_SET>().Guid == forms::adapter::kFormsetGuid;
}

void SendForms() {
  const auto* browser = uefi::FindProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  for (EFI_HII_HANDLE handle : engine::ListHiiHandles()) {
    for (int times = 0; times < 3 && IsAdapter(handle); ++times) {
      Log(u"send form: %r", browser->SendForm(browser, &handle, 1, nullptr, 0, nullptr, nullptr));
    }
  }
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::RunAtSignal<vorq::boot_signal::kWaitStarts, vorq::board::SendForms>();
}
