/*
 * Clears the request that opens the updater, shows its page, and lets the boot mode decide the
 * rest: a staged capsule is flashed, a recovery start stays on the page, and another start offers
 * the update methods if the board allows it.
 */
#include "update/kiv_flash.h"

#include "contracts/boot_platform.h"
#include "uefi/hob.h"
#include "uefi/variable.h"
#include "update/flash_flow.h"
#include "update/internet/internet_update.h"
#include "update/kiv_flash_page.h"

namespace vorq::update {

EFI_STATUS RunKivFlash(screens::Session& session) {
  // First, because a staged update ends in a reset.
  const EFI_STATUS cleared = uefi::WriteVariable({kEnterKivUpdateName, kEnterKivUpdateGuid},
                                                 uefi::kStored, BytesOf(uint8_t{0}));
  KivFlashPage& page = KivFlashPage::BuildKivFlashPage(session);
  page.Show();
  const uint32_t boot_mode = uefi::GetBootMode().ValueOr(0);
  if (boot_mode == BOOT_ON_FLASH_UPDATE) {
    FlashStagedCapsule(page);
  } else if (boot_mode != BOOT_IN_RECOVERY_MODE && page.OffersNetworkUpdate()) {
    ShowUpdateMethodPage(page);
  }
  return cleared;
}

}  // namespace vorq::update
