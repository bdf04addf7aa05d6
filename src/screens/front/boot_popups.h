// The two pages behind the front page's boot tiles. Each asks before it goes back there.
#pragma once

namespace vorq::screens {

class Session;

// The stored boot order as a drag list. Ok to the closing question stores the new order.
void ShowBootOrderPopup(Session& session);
// A button for each entry of the boot menu, which boots it.
void ShowBbsBootPopup(Session& session);

}  // namespace vorq::screens
