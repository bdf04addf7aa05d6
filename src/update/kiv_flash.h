// Kiv Flash 3, the firmware updater: its page, and the ways into and out of it.
#pragma once

#include "base/status.h"

namespace vorq::update {

// Builds and shows the page and returns, unless it flashes a staged capsule. The status is that of
// clearing the EnterKivUpdate request.
EFI_STATUS RunKivFlash();

// Returns to the page. The second focuses the drive list, if there is one.
void ShowKivFlashPage();
void ShowKivFlashDrives();

// What the page's internet button says.
void SetInternetOnline(bool online);

}  // namespace vorq::update
