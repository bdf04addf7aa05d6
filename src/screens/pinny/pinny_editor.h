// The page on which favourites are chosen: every question on the left, the favourites on the right.
#pragma once

#include "screens/model/item.h"

namespace vorq::screens {

// Shows it with the tree of the start form. Leaving it returns to the current screen.
void OpenPinnyEditor();

// Makes the item the shortcut to the editor, with its hint.
void BindPinnyButton(OwnItem& button);

// Acts only on Advanced Mode.
void HandleKeyF3();

}  // namespace vorq::screens
