// The favourites as a form of Advanced Mode.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Appends a row for each favourite, the same as on the question's own form.
void BuildPinnyTabContent(Session& session, PageItemNode& body);

}  // namespace vorq::screens
