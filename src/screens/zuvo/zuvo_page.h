// The Zuvo page: pick a fan, give it a profile, or drag its curve.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

class Session;

// Builds the page anew from the settings and shows it. Does nothing on a board without fan
// settings.
void OpenZuvoPage(Session& session);
// Null while it is not open.
PageItemNode* ZuvoPage(const Session& session);
// Refreshes the current screen, which the page's settings may have changed, and returns to it.
void LeaveZuvoPage(Session& session);
// Makes a shortcut button open the page, and show its hint.
void BindZuvoButton(Session& session, OwnItem& button);

}  // namespace vorq::screens
