// Edits for copies of a control. A question that stands for a list is copied once for each entry
// (`auto copy = std::make_shared<ControlRecord>(control)`); each edit here first gives the copy
// byte code of its own, so the original and its package never change.
#pragma once

#include <optional>
#include <span>

#include "engine/forms/options.h"
#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;

// Sets the id in the record and, for a question, in its opcode.
void SetControlPrompt(ControlRecord& copy, uint16_t string_id);
void SetControlHelp(ControlRecord& copy, uint16_t string_id);

void SetControlVarOffset(ControlRecord& copy, uint16_t offset);

// Replaces the value that GetEqIdValue reports; nothing happens without such a condition.
void SetControlEqIdValue(Engine& engine, ControlRecord& copy, uint16_t value);

// Replaces everything in the question's scope by these 16-bit options.
void SetControlOptions(ControlRecord& copy, std::span<const ControlOption> options,
                       std::optional<size_t> default_position = std::nullopt);

}  // namespace vorq::engine
