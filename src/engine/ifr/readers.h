// Fields of IFR opcodes. Each reader gives 0 for a null opcode and for one without the field.
#pragma once

#include <optional>

#include "contracts/setup_database.h"
#include "engine/ifr/opcode.h"

namespace vorq::engine {

// Whether the opcode starts with an EFI_IFR_QUESTION.
bool IsQuestion(Opcode opcode);
// SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF.
bool IsVisibilityCondition(Opcode opcode);
// INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsCheck(Opcode opcode);

uint16_t GetIfrPromptId(Opcode opcode);
uint16_t GetIfrHelpId(Opcode opcode);
// Of a FORM, SUBTITLE or FORM_SET.
uint16_t GetIfrTitleId(Opcode opcode);
// The form that a REF leads to.
uint16_t GetIfrRefFormId(Opcode opcode);

// The limits of a NUMERIC's value, or of the length of a PASSWORD or STRING.
uint64_t GetIfrMinimum(Opcode opcode);
uint64_t GetIfrMaximum(Opcode opcode);
uint64_t GetIfrStep(Opcode opcode);

// The bytes that the question takes in its variable; 0 for an ORDERED_LIST.
size_t GetIfrStorageWidth(Opcode opcode);
// The same, but for an ORDERED_LIST all its containers.
size_t GetIfrQuestionWidth(Opcode opcode);
// The offset that the opcode declares. `ControlRecord::var_offset` is the one to use for values:
// it also covers name/value stores and questions without a store.
uint16_t GetIfrVarOffset(Opcode opcode);

// The size of a value of a fixed-size type; 0 for the others.
size_t GetIfrTypeWidth(EFI_IFR_TYPE type);
// The type of a UINT8, UINT16, UINT32 or UINT64 opcode.
std::optional<EFI_IFR_TYPE> GetIfrConstantType(Opcode opcode);
// The size of a ONE_OF_OPTION's value: that of its number type, else one byte.
size_t GetIfrOptionWidth(Opcode option);

// ControlType::Switch or ControlType::Checkbox.
ControlType GetCheckboxControlType(Opcode checkbox);

// Where an EQ_ID_VAL holds its value, or an EQ_ID_VAL_LIST its first one.
size_t GetEqIdValueOffset(Opcode opcode);

// The value that the first EQ_ID_VAL of the innermost SUPPRESS_IF around `opcode` compares with.
// `condition` is where the conditions around the opcode start, and must be a SUPPRESS_IF itself.
std::optional<uint16_t> GetSuppressIfCompareValue(Opcode condition, Opcode opcode);

// The opcodes from `start` on whose scopes are still open at `target`, outermost first.
std::vector<Opcode> GetEnclosingScopes(Opcode start, Opcode target);

}  // namespace vorq::engine
