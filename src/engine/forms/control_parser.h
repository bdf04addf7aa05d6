// Reads one question or statement.
#pragma once

#include "engine/forms/formset_parser.h"

namespace vorq::engine {

// Nothing for an opcode that makes no control.
std::optional<ControlType> GetControlType(Opcode opcode);

// A SUBTITLE with something in its scope groups other controls; no other control's scope does.
bool HoldsControls(Opcode opcode);

// Whether the control's own scope holds a MAP, READ or WRITE expression.
bool HasValueExpressions(Opcode opcode);

// All that the opcode and its scope tell. `condition` is the outermost condition around it.
ControlRecord ParseControl(Opcode opcode, Opcode condition, const TextSource& texts);

}  // namespace vorq::engine
