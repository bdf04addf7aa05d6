// The two pages behind the front page's boot tiles. Each asks before it goes back there.
#pragma once

namespace vorq::screens {

// The stored boot order as a drag list. Ok to the closing question stores the new order.
void ShowBootOrderPopup();
// A button for each entry of the boot menu, which boots it.
void ShowBbsBootPopup();

}  // namespace vorq::screens
