// The two dialogs that list changes.
#pragma once

namespace vorq::screens {

// Lists what has changed since setup was first entered. Ok saves it and resets the machine.
void OpenSaveDialog();
// Lists what the last such save changed.
void OpenLastModifiedDialog();

}  // namespace vorq::screens
