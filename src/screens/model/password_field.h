// A password box whose text is gathered, key by key, in a string of its owner's.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

// Takes what `accepts` allows, up to `max_length` characters; the box itself keeps only a mask.
// `text` must outlive the box. It never moves, so it leaves no copy behind; its owner wipes it.
void BindPasswordField(PageItemNode& field, String& text, size_t max_length,
                       bool (*accepts)(char16_t character));

}  // namespace vorq::screens
