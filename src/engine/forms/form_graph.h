#pragma once

#include <span>

#include "engine/forms/formset_parser.h"

namespace vorq::engine {

// Gives each form its parent: the last other form that links to it, else the formset's first form,
// which itself has none. Forms whose parents run in a circle are moved under the first form.
void BuildFormGraph(std::span<ParsedForm> forms);

}  // namespace vorq::engine
