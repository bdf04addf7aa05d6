#include "engine/forms/conditions.h"

#include "engine/engine.h"
#include "engine/forms/control_host.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/setup_database.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/links.h"
#include "engine/post_boxes.h"
#include "strings/engine.h"

namespace vorq::engine {
namespace {

bool Holds(Engine& engine, const ControlRecord& control, Opcode condition) {
  ControlHost host(engine, control);
  const Result<IfrValue> value = EvaluateIfrExpression(condition, host);
  return value && value->is_true();
}

// READ gives the question its value. WRITE and a default's expression act through their SETs.
void RunValueExpressions(Engine& engine, const ControlRecord& control) {
  ControlHost host(engine, control);
  for (const Opcode opcode : control.question.scope()) {
    const Opcode next = opcode.Next();
    if (opcode.op() == EFI_IFR_READ_OP) {
      const IfrValue value = EvaluateValueExpression(next, host);
      if (value.type == EFI_IFR_TYPE_UNDEFINED) continue;
      host.WriteQuestionValueById(control.question_id, value);
    } else if (opcode.op() == EFI_IFR_WRITE_OP) {
      EvaluateValueExpression(next, host);
    } else if (opcode.op() == EFI_IFR_DEFAULT_OP && next.op() == EFI_IFR_VALUE_OP) {
      EvaluateValueExpression(next.Next(), host);
    }
  }
}

ConditionResult ResultOfAccess(Engine& engine, ControlAccess access) {
  if (access == ControlAccess::Edit || !engine.post().HasUserAccessOnly()) {
    return ConditionResult::None;
  }
  return access == ControlAccess::View ? ConditionResult::GrayOut : ConditionResult::Suppress;
}

bool IsEqId(Opcode opcode) {
  return opcode.op() == EFI_IFR_EQ_ID_VAL_OP || opcode.op() == EFI_IFR_EQ_ID_VAL_LIST_OP;
}

bool CanMarkSpecialControl(Opcode condition) {
  return condition.op() == EFI_IFR_SUPPRESS_IF_OP || condition.op() == EFI_IFR_GRAY_OUT_IF_OP;
}

uint32_t GetTestedVariable(Engine& engine, Opcode condition, PageNumber page) {
  if (!CanMarkSpecialControl(condition)) return 0;
  Opcode test = condition.Next();
  if (test.op() == EFI_IFR_NOT_OP) test = test.Next();
  const ControlRecord* question =
      IsEqId(test) ? FindQuestion(engine, test.Operand<uint16_t>(), page) : nullptr;
  return question != nullptr ? question->variable_index : 0;
}

const SpecialControlRow* FindSpecialRow(Engine& engine, uint32_t variable_index) {
  const VariableRecord* variable = engine.variables().Find(variable_index);
  if (variable == nullptr) return nullptr;
  for (const SpecialControlRow& row : engine.database().special_controls) {
    if (row.variable_guid == variable->vendor_guid) return &row;
  }
  return nullptr;
}

// The opcode behind a condition's expression, which is one opcode and that opcode's scope.
Opcode SkipCondition(Opcode condition) { return condition.Next().AfterScope(); }

}  // namespace

ConditionResult EvaluateControlCondition(Engine& engine, const ControlRecord& control) {
  if (control.Has(kControlValueExpressions)) RunValueExpressions(engine, control);
  if (control.access() != ControlAccess::ByConditions) {
    return ResultOfAccess(engine, control.access());
  }
  if (!IsCheck(control.condition)) {
    return EvaluateConditionAt(engine, control, control.condition, control.question);
  }
  if (!Holds(engine, control, control.condition)) return ConditionResult::None;
  return control.condition.op() == EFI_IFR_NO_SUBMIT_IF_OP ? ConditionResult::NoSubmit
                                                           : ConditionResult::Inconsistent;
}

ConditionResult EvaluateConditionAt(Engine& engine, const ControlRecord& control, Opcode condition,
                                    Opcode target) {
  ConditionResult result = ConditionResult::None;
  for (const Opcode scope : GetEnclosingScopes(condition, target)) {
    if (!IsVisibilityCondition(scope) || !Holds(engine, control, scope)) continue;
    if (scope.op() != EFI_IFR_GRAY_OUT_IF_OP) return ConditionResult::Suppress;
    result = ConditionResult::GrayOut;
  }
  return result;
}

bool CheckNoSubmitIf(Engine& engine) {
  for (const PageRef& page : engine.page_set().pages) {
    if (page->hii_handle == nullptr) continue;
    for (const ControlRef& check : page->controls) {
      if (check->type != ControlType::NoSubmitIf ||
          EvaluateControlCondition(engine, *check) != ConditionResult::NoSubmit) {
        continue;
      }
      const auto error_id = check->condition.Operand<StringId>();
      (void)ShowMessageBox(GetOwnString(strings::kSubmitError),
                           GetHiiString(check->hii_handle, error_id).value_or(u""));
      return true;
    }
  }
  return false;
}

uint32_t GetEqIdVariableIndex(Engine& engine, const ControlRecord& control) {
  return GetTestedVariable(engine, control.condition, control.page_number);
}

std::optional<EqIdCondition> FindEqIdCondition(Engine& engine, const ControlRecord& control) {
  for (Opcode condition = control.condition;
       IsVisibilityCondition(condition) && condition.IsBefore(control.question);
       condition = SkipCondition(condition)) {
    if (!CanMarkSpecialControl(condition)) continue;
    const uint32_t variable_index = GetTestedVariable(engine, condition, control.page_number);
    const SpecialControlRow* row = FindSpecialRow(engine, variable_index);
    if (row == nullptr) continue;
    for (const Opcode test : condition.scope()) {
      if (IsEqId(test)) {
        return EqIdCondition{test, test.At<uint16_t>(GetEqIdValueOffset(test)), variable_index,
                             row};
      }
    }
  }
  return std::nullopt;
}

std::optional<uint16_t> GetEqIdValue(Engine& engine, const ControlRecord& control) {
  const std::optional<EqIdCondition> condition = FindEqIdCondition(engine, control);
  return condition ? std::optional(condition->value) : std::nullopt;
}

}  // namespace vorq::engine
