// The stack machine for IFR expressions. It reaches questions, texts and variables only through
// its host, and ends after a bounded number of steps whatever the byte code.
#pragma once

#include "engine/expression/value.h"
#include "engine/ifr/opcode.h"

namespace vorq::engine {

// The surroundings of the control whose expression runs.
class ExpressionHost {
 public:
  virtual ~ExpressionHost() = default;

  // An unknown question reads as 0.
  virtual Result<IfrValue> ReadQuestionValueById(uint16_t question_id) = 0;
  virtual Result<IfrValue> ReadOwnValue() = 0;
  // A question of the formset or device that a QUESTION_REF3 names.
  virtual Result<IfrValue> ReadRemoteValue(uint16_t question_id,
                                           const EFI_IFR_QUESTION_REF3& where) = 0;
  // The variable access of GET and SET.
  virtual Result<uint64_t> ReadStore(const EFI_IFR_GET& where) = 0;
  virtual EFI_STATUS WriteStore(const EFI_IFR_GET& where, uint64_t value) = 0;

  // The first opcode of the rule's expression, or null.
  virtual Opcode FindRule(uint8_t rule_id) = 0;
  virtual std::optional<String> GetText(StringId id) = 0;

  // What depends on the language is left to the firmware's collation.
  virtual Result<String> ChangeCase(StringView text, bool to_upper) = 0;
  virtual Result<bool> Matches(StringView text, StringView pattern) = 0;
};

// Evaluates the expression of a condition, a check or a VALUE opcode, which ends at the first
// opcode that is no operand or operator. Any other opcode gives no value.
Result<IfrValue> EvaluateIfrExpression(Opcode opener, ExpressionHost& host);

// Evaluates the expression behind a READ or WRITE: `first` and its scope. It knows constants,
// arithmetic, comparisons, THIS, CONDITIONAL, MAP, GET and SET, and passes over everything else.
// What cannot be computed is undefined.
IfrValue EvaluateValueExpression(Opcode first, ExpressionHost& host);

}  // namespace vorq::engine
