// The five tiles that follow the setup when its changes were discarded. The user can drag them into
// another order.
#pragma once

namespace vorq::screens {

class Session;

// Makes it the current screen.
void ShowFrontPage(Session& session);
// Part of every save. Stores the tiles' order once in a session, and again after each drag.
void SaveFrontPageLayout(Session& session);

}  // namespace vorq::screens
