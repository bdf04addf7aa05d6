// The hardware monitor in the right column of Advanced Mode.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// One value is read each second, and the panel takes them all up once a round is complete. Until
// then they show as "N/A".
void BuildAdvancedMonitorPanel(Session& session, PageItemNode& column);

}  // namespace vorq::screens
