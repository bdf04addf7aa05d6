#pragma once

#include "base/text.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::update {

// The current settings for a person to read: a byte-order mark, the time, and a line
// "prompt [value]" for each question. Empty when there is no question to list.
String BuildSettingsText(engine::Engine& engine);

}  // namespace vorq::update
