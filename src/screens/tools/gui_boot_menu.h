// Boots an entry of the boot manager straight from the setup.
#pragma once

namespace vorq::screens {

class Session;

// Lists the enabled entries. The current screen comes back when the chosen one returns.
void OpenGuiBootMenu(Session& session);

}  // namespace vorq::screens
