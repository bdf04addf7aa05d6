// What the conditions around a control, and its access attribute, say about it now.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;

enum class ConditionResult : uint8_t {
  None = 0,
  Suppress = 1,
  GrayOut = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

// Also runs the question's READ and WRITE expressions. An expression that fails counts as false.
ConditionResult EvaluateControlCondition(Engine& engine, const ControlRecord& control);

// The conditions from `condition` on that enclose `target`, an opcode in the control's scope.
ConditionResult EvaluateConditionAt(Engine& engine, const ControlRecord& control, Opcode condition,
                                    Opcode target);

// Shows the message of the first NO_SUBMIT_IF that holds; true when there is one.
bool CheckNoSubmitIf(Engine& engine);

// The variable of the question that the control's first condition tests with EQ_ID_VAL or
// EQ_ID_VAL_LIST; 0 when there is none.
uint32_t GetEqIdVariableIndex(Engine& engine, const ControlRecord& control);

// A condition that compares a variable listed in the special-control table with a constant.
struct EqIdCondition {
  Opcode opcode;  // EQ_ID_VAL or EQ_ID_VAL_LIST.
  uint16_t value = 0;
  uint32_t variable_index = 0;
  const SpecialControlRow* row = nullptr;  // Lives as long as the engine.
};
std::optional<EqIdCondition> FindEqIdCondition(Engine& engine, const ControlRecord& control);

// A control whose condition compares with this stands for a whole list of rows.
inline constexpr uint16_t kSpecialControlValue = 0xFFFF;
// The value of FindEqIdCondition: the list position of a control copy, or kSpecialControlValue.
std::optional<uint16_t> GetEqIdValue(Engine& engine, const ControlRecord& control);

}  // namespace vorq::engine
