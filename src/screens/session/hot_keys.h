// The setup hot keys: the keys that no widget used, and what each does on which page.
#pragma once

#include "contracts/key_code_input.h"

namespace vorq::screens {

class Session;

// Runs the key's handler, and answers whether it has one. A key with a modifier has none.
bool DispatchSetupHotKey(Session& session, const KeyCodeRecord& key);

// The handlers, named after their keys. Each acts only on the pages that it names.
// On Advanced Mode: the general help.
void HandleKeyF1(Session& session);
// On Advanced Mode: asks whether to load the previous values.
void HandleKeyF2(Session& session);
// On Advanced Mode: opens the favourites editor.
void HandleKeyF3(Session& session);
// On Advanced Mode and Kiv Mode: asks whether to load the optimized defaults.
void HandleKeyF5(Session& session);
// On Advanced Mode and Kiv Mode: opens the Zuvo page.
void HandleKeyF6(Session& session);
// Switches between Kiv Mode and Advanced Mode.
void HandleKeyF7(Session& session);
// On Kiv Mode, if the board allows it: the boot menu.
void HandleKeyF8(Session& session);
// Hands a dragged Kiv Mode boot order to the engine; on Advanced Mode and Kiv Mode, opens the save
// dialog.
void HandleKeyF10(Session& session);
// Anywhere, over any dialog: saves the screen as a BMP file on the USB drive that the user picks,
// and the page or dialog goes on afterwards. It is the capture tool itself, in screen_capture.cpp.
void HandleKeyF12(Session& session);
// Leaves the page: a form goes back to the one above it, and asks at the top whether to quit
// without saving; the Zuvo page and the favourites editor give the current screen back; any other
// page is shown again.
void HandleKeyEsc(Session& session);

}  // namespace vorq::screens
