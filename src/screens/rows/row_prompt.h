// The prompts of the rows of a list.
#pragma once

#include "base/text.h"

namespace vorq::post {
struct BootOptionEntry;
}

namespace vorq::screens {

// Puts the number in place of the prompt's first integer conversion, and "%" in place of "%%".
// Everything else is copied: the prompt is another driver's. An empty one gives a blank.
String FormatRowPrompt(StringView prompt, size_t number);

// "Hard Drive BBS Priorities" and the like.
StringId GetLegacyGroupPrompt(const post::BootOptionEntry& option);

}  // namespace vorq::screens
