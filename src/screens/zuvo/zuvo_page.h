// The Zuvo page: pick a fan, give it a profile, or drag its curve.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

// Builds the page anew from the settings and shows it; Escape returns to the current screen. Does
// nothing on a board without fan settings.
void OpenZuvoPage();
// Makes a shortcut button open the page, and show its hint.
void BindZuvoButton(OwnItem& button);
// Acts on Advanced Mode and on Kiv Mode.
void HandleKeyF6();

}  // namespace vorq::screens
