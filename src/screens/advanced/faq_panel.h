// The note that floats over a page and points to more answers.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

class Session;

// The button, which needs ReportHover, then shows the panel while it is pointed at or after it was
// pressed. The page keeps the focus. Advanced Mode and Kiv Mode share the panel.
void BindFaqButton(Session& session, OwnItem& button);

}  // namespace vorq::screens
