// Kiv Flash 3, the firmware updater: its page, and the way into it.
#pragma once

#include "base/status.h"
#include "screens/session/session.h"

namespace vorq::update {

// Builds and shows the page and returns, unless it flashes a staged capsule. The status is that of
// clearing the EnterKivUpdate request.
EFI_STATUS RunKivFlash(screens::Session& session);

}  // namespace vorq::update
