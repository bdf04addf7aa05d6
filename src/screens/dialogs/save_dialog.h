// The dialog that lists what has changed, and saves it.
#pragma once

namespace vorq::screens {

void OpenSaveDialog();

}  // namespace vorq::screens
