// Boxes shown through the POST-manager interface, whose entries the setup screens replace with
// graphical ones while they run.
#pragma once

#include "base/result.h"
#include "base/text.h"
#include "contracts/post_manager.h"

namespace vorq::engine {

// The number of the button that was pressed; 0 is Ok or Yes.
Result<uint8_t> ShowMessageBox(const String& title, const String& message,
                               PostBoxType type = PostBoxType::Ok);

// Tells the user that a limit of the engine was passed. The caller goes on.
void ShowUnrecoverableError(const String& message);

}  // namespace vorq::engine
