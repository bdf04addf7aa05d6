#pragma once

namespace vorq::screens {

// The boot menu that POST's hot key asks for. It returns for "Enter Setup" and when nothing boots.
void ShowGuiBootPopup();

}  // namespace vorq::screens
