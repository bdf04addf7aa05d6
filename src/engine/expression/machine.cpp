#include "engine/expression/machine.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/expression/operators.h"
#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

// Rules can refer to each other, in circles and many times over.
constexpr size_t kDeepestRule = 8;
constexpr size_t kMostSteps = 4096;

constexpr size_t kMostOperands = 3;
using Operands = std::array<IfrValue, kMostOperands>;  // In the order in which they were pushed.

// Nothing for an opcode that cannot stand in a condition.
std::optional<size_t> GetOperandCount(Opcode opcode) {
  if (EvalConstant(opcode)) return 0;
  if (IsComparison(opcode.op()) || IsArithmetic(opcode.op())) return 2;
  switch (opcode.op()) {
    case EFI_IFR_EQ_ID_VAL_OP:
    case EFI_IFR_EQ_ID_ID_OP:
    case EFI_IFR_EQ_ID_VAL_LIST_OP:
    case EFI_IFR_RULE_REF_OP:
    case EFI_IFR_QUESTION_REF1_OP:
    case EFI_IFR_STRING_REF1_OP:
    case EFI_IFR_THIS_OP: return 0;
    case EFI_IFR_NOT_OP:
    case EFI_IFR_BITWISE_NOT_OP:
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP:
    case EFI_IFR_TO_UINT_OP:
    case EFI_IFR_TO_STRING_OP:
    case EFI_IFR_TO_BOOLEAN_OP:
    case EFI_IFR_QUESTION_REF2_OP:
    case EFI_IFR_QUESTION_REF3_OP:
    case EFI_IFR_STRING_REF2_OP:
    case EFI_IFR_LENGTH_OP:
    case EFI_IFR_DUP_OP: return 1;
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP:
    case EFI_IFR_MATCH_OP:
    case EFI_IFR_CATENATE_OP: return 2;
    case EFI_IFR_MID_OP:
    case EFI_IFR_FIND_OP:
    case EFI_IFR_TOKEN_OP:
    case EFI_IFR_SPAN_OP:
    case EFI_IFR_CONDITIONAL_OP: return kMostOperands;
    default: return std::nullopt;
  }
}

Result<uint16_t> IdOf(const IfrValue& value) {
  if (!value.is_number() || value.number > std::numeric_limits<uint16_t>::max()) {
    return EFI_NOT_FOUND;
  }
  return static_cast<uint16_t>(value.number);
}

Result<bool> BooleanOf(const IfrValue& value) {
  if (!value.is_boolean()) return EFI_INVALID_PARAMETER;
  return value.is_true();
}

// The pairs of match and result values stand in the MAP's scope.
Result<IfrValue> EvalMap(Opcode map, const IfrValue& input) {
  if (!map.opens_scope()) return EFI_NOT_FOUND;
  for (Opcode match = map.Next(); match && match.op() != EFI_IFR_END_OP;) {
    const Opcode result = match.AfterScope();
    if (result.op() == EFI_IFR_END_OP) break;
    if (CompareIfrValues(input, EvalConstant(match).value_or(IfrValue{})).ValueOr(1) == 0) {
      if (std::optional<IfrValue> value = EvalConstant(result)) return *std::move(value);
      break;
    }
    match = result.AfterScope();
  }
  return EFI_NOT_FOUND;
}

class Machine {
 public:
  Machine(ExpressionHost& host, size_t& steps, size_t rule_depth = 0)
      : host_(host), steps_(steps), rule_depth_(rule_depth) {}

  Result<IfrValue> RunCondition(Opcode opcode) {
    for (; const std::optional<size_t> count = GetOperandCount(opcode); opcode = opcode.Next()) {
      if (++steps_ > kMostSteps) return EFI_ABORTED;
      const Operands operands = TRY(Pop(*count));
      stack_.push_back(TRY(Apply(opcode, operands)));
    }
    if (stack_.size() > 1) return EFI_INVALID_PARAMETER;
    return TRY(Pop(1)).front();
  }

  Result<IfrValue> RunValue(Opcode first) {
    const Opcode last = first.ScopeEnd();
    for (Opcode opcode = first; opcode && !last.IsBefore(opcode);) {
      TRY(EvaluateValueOpcode(opcode));
      opcode = opcode.op() == EFI_IFR_MAP_OP ? opcode.AfterScope() : opcode.Next();
    }
    return TRY(Pop(1)).front();
  }

 private:
  // Takes what there is, even when that is too little.
  Result<Operands> Pop(size_t count) {
    Operands operands;
    for (; count > 0; --count) {
      if (stack_.empty()) return EFI_ACCESS_DENIED;
      operands[count - 1] = std::move(stack_.back());
      stack_.pop_back();
    }
    return operands;
  }

  Result<IfrValue> Apply(Opcode opcode, const Operands& operands) {
    const auto& [first, second, third] = operands;
    const EFI_IFR_OP op = opcode.op();
    if (std::optional<IfrValue> constant = EvalConstant(opcode)) return *std::move(constant);
    if (IsComparison(op)) return IfrValue::Boolean(TRY(EvalComparison(op, first, second)));
    if (IsArithmetic(op)) return EvalArithmetic(op, first, second);
    const auto flags = opcode.Operand<uint8_t>();
    switch (op) {
      case EFI_IFR_AND_OP:
      case EFI_IFR_OR_OP: {
        const bool left = TRY(BooleanOf(first));
        const bool right = TRY(BooleanOf(second));
        return IfrValue::Boolean(op == EFI_IFR_AND_OP ? left && right : left || right);
      }
      case EFI_IFR_NOT_OP: return IfrValue::Boolean(!TRY(BooleanOf(first)));
      case EFI_IFR_BITWISE_NOT_OP:
        if (!first.is_scalar()) return EFI_INVALID_PARAMETER;
        return IfrValue::Number(~first.number);
      case EFI_IFR_CONDITIONAL_OP: return TRY(BooleanOf(first)) ? third : second;
      case EFI_IFR_DUP_OP: return stack_.emplace_back(first);
      case EFI_IFR_TO_BOOLEAN_OP: return EvalToBoolean(first);
      case EFI_IFR_TO_UINT_OP: return EvalToUint(first);
      case EFI_IFR_TO_STRING_OP: return EvalToString(first, flags);
      case EFI_IFR_LENGTH_OP: return EvalLength(first);
      case EFI_IFR_CATENATE_OP: return EvalCatenate(first, second);
      case EFI_IFR_MID_OP: return EvalMid(first, second, third);
      case EFI_IFR_FIND_OP: return EvalFind(first, second, third, flags);
      case EFI_IFR_TOKEN_OP: return EvalToken(first, second, third);
      case EFI_IFR_SPAN_OP: return EvalSpan(first, second, third, flags);
      default: return AskHost(opcode, first, second);
    }
  }

  Result<IfrValue> AskHost(Opcode opcode, const IfrValue& first, const IfrValue& second) {
    const auto id = opcode.Operand<uint16_t>();
    switch (opcode.op()) {
      case EFI_IFR_THIS_OP: return host_.ReadOwnValue();
      case EFI_IFR_QUESTION_REF1_OP: return host_.ReadQuestionValueById(id);
      case EFI_IFR_QUESTION_REF2_OP: return host_.ReadQuestionValueById(TRY(IdOf(first)));
      case EFI_IFR_QUESTION_REF3_OP:
        return host_.ReadRemoteValue(TRY(IdOf(first)), opcode.As<EFI_IFR_QUESTION_REF3>());
      case EFI_IFR_STRING_REF1_OP: return LoadString(id);
      case EFI_IFR_STRING_REF2_OP: {
        const IfrValue string = LoadString(TRY(IdOf(first)));
        return string.text ? string : IfrValue::Text({});
      }
      case EFI_IFR_TO_LOWER_OP:
      case EFI_IFR_TO_UPPER_OP: {
        const StringView text = TRY(TextOf(first));
        return IfrValue::Text(TRY(host_.ChangeCase(text, opcode.op() == EFI_IFR_TO_UPPER_OP)));
      }
      case EFI_IFR_MATCH_OP: return EvalMatch(first, second);
      case EFI_IFR_RULE_REF_OP: return EvalRule(opcode.Operand<uint8_t>());
      default: return IfrValue::Boolean(TRY(CompareQuestion(opcode)));
    }
  }

  IfrValue LoadString(StringId id) { return {EFI_IFR_TYPE_STRING, id, host_.GetText(id)}; }

  Result<IfrValue> EvalMatch(const IfrValue& pattern, const IfrValue& text) {
    const StringView candidate = TRY(TextOf(text));
    const StringView wildcard = TRY(TextOf(pattern));
    return IfrValue::Boolean(TRY(host_.Matches(candidate, wildcard)));
  }

  Result<IfrValue> EvalRule(uint8_t rule_id) {
    if (rule_depth_ == kDeepestRule) return EFI_ABORTED;
    const Opcode expression = host_.FindRule(rule_id);
    if (!expression) return EFI_NOT_FOUND;
    return Machine(host_, steps_, rule_depth_ + 1).RunCondition(expression);
  }

  // The three EQ_ID opcodes.
  Result<bool> CompareQuestion(Opcode opcode) {
    const IfrValue value = TRY(host_.ReadQuestionValueById(opcode.Operand<uint16_t>()));
    if (opcode.op() == EFI_IFR_EQ_ID_VAL_LIST_OP) {
      auto list = ToElements<uint16_t>(opcode.BytesFrom(sizeof(EFI_IFR_EQ_ID_VAL_LIST)));
      list.resize(std::min<size_t>(list.size(), opcode.As<EFI_IFR_EQ_ID_VAL_LIST>().ListLength));
      return std::find(list.begin(), list.end(), static_cast<uint16_t>(value.number)) != list.end();
    }
    IfrValue other = IfrValue::Number(opcode.As<EFI_IFR_EQ_ID_VAL>().Value);
    if (opcode.op() == EFI_IFR_EQ_ID_ID_OP) {
      other = TRY(host_.ReadQuestionValueById(opcode.As<EFI_IFR_EQ_ID_ID>().QuestionId2));
    }
    return TRY(CompareIfrValues(value, other)) == 0;
  }

  // An error makes the whole expression undefined; most faults only drop the opcode.
  EFI_STATUS EvaluateValueOpcode(Opcode opcode) {
    const EFI_IFR_OP op = opcode.op();
    if (op == EFI_IFR_UNDEFINED_OP) return EFI_ABORTED;
    if (op == EFI_IFR_MAP_OP) {
      const Operands input = TRY(Pop(1));
      stack_.push_back(TRY(EvalMap(opcode, input.front())));
    } else if (IsArithmetic(op)) {
      const auto [left, right, unused] = Pop(2).ValueOr({});
      if (left.is_scalar() && right.is_scalar()) {
        stack_.push_back(TRY(EvalArithmetic(op, left, right)));
      } else {
        stack_.push_back({EFI_IFR_TYPE_NUM_SIZE_8, 0});
      }
    } else if (Result<IfrValue> value = ApplyInValue(opcode)) {
      stack_.push_back(*std::move(value));
    }
    return EFI_SUCCESS;
  }

  Result<IfrValue> ApplyInValue(Opcode opcode) {
    if (GetIfrConstantType(opcode)) return Apply(opcode, {});
    if (IsComparison(opcode.op())) {
      return IfrValue{EFI_IFR_TYPE_NUM_SIZE_8, TRY(Apply(opcode, TRY(Pop(2)))).number};
    }
    const auto store = opcode.As<EFI_IFR_GET>();
    switch (opcode.op()) {
      case EFI_IFR_THIS_OP: return host_.ReadOwnValue();
      case EFI_IFR_CONDITIONAL_OP: {
        const auto [condition, if_false, if_true] = TRY(Pop(kMostOperands));
        return condition.is_true() ? if_true : if_false;
      }
      case EFI_IFR_GET_OP: {
        const uint64_t number = TRY(host_.ReadStore(store));
        return IfrValue{store.VarStoreType, number};
      }
      case EFI_IFR_SET_OP: {
        const IfrValue value = TRY(Pop(1)).front();
        TRY(host_.WriteStore(store, value.number));
        return value;
      }
      default: return EFI_UNSUPPORTED;
    }
  }

  ExpressionHost& host_;
  size_t& steps_;  // Shared with the machines that evaluate rules.
  const size_t rule_depth_;
  std::vector<IfrValue> stack_;
};

}  // namespace

Result<IfrValue> EvaluateIfrExpression(Opcode opener, ExpressionHost& host) {
  if (!IsVisibilityCondition(opener) && !IsCheck(opener) && opener.op() != EFI_IFR_VALUE_OP) {
    return IfrValue{};
  }
  size_t steps = 0;
  return Machine(host, steps).RunCondition(opener.Next());
}

IfrValue EvaluateValueExpression(Opcode first, ExpressionHost& host) {
  size_t steps = 0;
  return Machine(host, steps).RunValue(first).ValueOr(IfrValue::Undefined());
}

}  // namespace vorq::engine
