// The page on which favourites are chosen: every question on the left, the favourites on the right.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

// Shows it with the tree of the start form.
void OpenPinnyEditor();
// Null while it is not open.
PageItemNode* PinnyEditorPage();
// Returns to the current screen.
void LeavePinnyEditor();

// Makes the item the shortcut to the editor, with its hint.
void BindPinnyButton(OwnItem& button);

}  // namespace vorq::screens
