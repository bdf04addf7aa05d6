// Boots an entry of the boot manager straight from the setup.
#pragma once

namespace vorq::screens {

// Lists the enabled entries. The current screen comes back when the chosen one returns.
void OpenGuiBootMenu();
// The same, but only on Kiv Mode, and if the board allows the key.
void HandleKeyF8();

}  // namespace vorq::screens
