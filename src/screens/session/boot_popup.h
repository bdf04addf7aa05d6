#pragma once

namespace vorq::screens {

class Session;

// The boot menu that POST's hot key asks for. It returns for "Enter Setup" and when nothing boots.
void ShowGuiBootPopup(Session& session);

}  // namespace vorq::screens
