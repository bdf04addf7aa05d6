// The Zuvo page: pick a fan, give it a profile, or drag its curve.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

// Builds the page anew from the settings and shows it. Does nothing on a board without fan
// settings.
void OpenZuvoPage();
// Null while it is not open.
PageItemNode* ZuvoPage();
// Refreshes the current screen, which the page's settings may have changed, and returns to it.
void LeaveZuvoPage();
// Makes a shortcut button open the page, and show its hint.
void BindZuvoButton(OwnItem& button);

}  // namespace vorq::screens
