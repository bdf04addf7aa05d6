// The colours of the text boxes, which a board can change through HookGetTextColors.
#pragma once

#include "engine/hooks.h"
#include "post/screen/cells.h"

namespace vorq::post {

// The standard member of that hook.
void GetTextColourOptions(engine::TextColors& colours);

// For menus and entry boxes.
TextAttribute PopupColours();

}  // namespace vorq::post
