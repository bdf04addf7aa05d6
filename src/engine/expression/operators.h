// The operators of IFR expressions that need nothing but their operands. Operands come in the
// order in which they were pushed.
#pragma once

#include "engine/expression/value.h"
#include "engine/ifr/opcode.h"

namespace vorq::engine {

// Nothing for an opcode that is no constant.
std::optional<IfrValue> EvalConstant(Opcode opcode);

// Negative, zero or positive. Numbers compare by their signed 64-bit difference.
Result<int> CompareIfrValues(const IfrValue& left, const IfrValue& right);

// EQUAL to LESS_EQUAL.
bool IsComparison(EFI_IFR_OP op);
Result<bool> EvalComparison(EFI_IFR_OP op, const IfrValue& left, const IfrValue& right);

// The bitwise and arithmetic operators with two operands.
bool IsArithmetic(EFI_IFR_OP op);
Result<IfrValue> EvalArithmetic(EFI_IFR_OP op, const IfrValue& left, const IfrValue& right);

Result<IfrValue> EvalToBoolean(const IfrValue& value);
Result<IfrValue> EvalToUint(const IfrValue& value);
Result<IfrValue> EvalToString(const IfrValue& value, uint8_t format);

// EFI_UNSUPPORTED for another type, EFI_NOT_FOUND for an id without a text.
Result<StringView> TextOf(const IfrValue& value);
Result<IfrValue> EvalLength(const IfrValue& text);
Result<IfrValue> EvalCatenate(const IfrValue& head, const IfrValue& tail);
Result<IfrValue> EvalMid(const IfrValue& text, const IfrValue& index, const IfrValue& length);
Result<IfrValue> EvalFind(const IfrValue& text, const IfrValue& wanted, const IfrValue& index,
                          uint8_t flags);
Result<IfrValue> EvalToken(const IfrValue& text, const IfrValue& delimiter, const IfrValue& number);
Result<IfrValue> EvalSpan(const IfrValue& text, const IfrValue& ranges, const IfrValue& index,
                          uint8_t flags);

}  // namespace vorq::engine
