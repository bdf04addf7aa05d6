// The list of languages that drops from the language button of a page's header.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Gives the button its hint and the popup. A choice takes effect, and is stored, at once.
void BindLanguageButton(Session& session, OwnItem& button);

}  // namespace vorq::screens
