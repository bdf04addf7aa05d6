// The two dialogs that list changes.
#pragma once

namespace vorq::screens {

class Session;

// Lists what has changed since setup was first entered. Ok saves it and resets the machine.
void OpenSaveDialog(Session& session);
// Lists what the last such save changed.
void OpenLastModifiedDialog(Session& session);

}  // namespace vorq::screens
