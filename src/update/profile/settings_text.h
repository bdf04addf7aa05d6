#pragma once

#include "base/text.h"

namespace vorq::update {

// The current settings for a person to read: a byte-order mark, the time, and a line
// "prompt [value]" for each question. Empty when there is no question to list.
String BuildSettingsText();

}  // namespace vorq::update
