// The dialog in which a password is set, changed or cleared.
#pragma once

#include "engine/forms/records.h"

namespace vorq::screens {

class Session;

void OpenPasswordDialog(Session& session, const engine::ControlRef& control);

}  // namespace vorq::screens
