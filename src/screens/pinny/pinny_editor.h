// The page on which favourites are chosen: every question on the left, the favourites on the right.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

class Session;

// Shows it with the tree of the start form.
void OpenPinnyEditor(Session& session);
// Null while it is not open.
PageItemNode* PinnyEditorPage(const Session& session);
// Returns to the current screen.
void LeavePinnyEditor(Session& session);

// Makes the item the shortcut to the editor, with its hint.
void BindPinnyButton(Session& session, OwnItem& button);

}  // namespace vorq::screens
