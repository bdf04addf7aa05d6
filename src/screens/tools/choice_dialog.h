// A modal list of a few things, of which the user picks one or none.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"

namespace vorq::screens {

// The position of the chosen row; nothing after Cancel or Escape.
std::optional<size_t> RunChoiceDialog(uint16_t picture, StringId title, std::vector<String> rows);

}  // namespace vorq::screens
