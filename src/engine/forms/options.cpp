#include "engine/forms/options.h"

#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "strings/common.h"

namespace vorq::engine {
namespace {

// The ONE_OF_OPTION opcodes that no SUPPRESS_IF hides.
std::vector<Opcode> CollectOneOfOptions(Engine& engine, const ControlRecord& control) {
  std::vector<Opcode> options;
  Opcode suppress;
  Opcode suppress_end;
  for (const Opcode opcode : control.question.scope()) {
    if (opcode.op() == EFI_IFR_SUPPRESS_IF_OP && !suppress) {
      suppress = opcode;
      suppress_end = opcode.ScopeEnd();
    } else if (opcode.op() == EFI_IFR_ONE_OF_OPTION_OP &&
               EvaluateConditionAt(engine, control, suppress, opcode) !=
                   ConditionResult::Suppress) {
      options.push_back(opcode);
    }
    if (opcode == suppress_end) suppress = {};
  }
  return options;
}

}  // namespace

ControlOptions GetControlOptions(Engine& engine, const ControlRecord& control) {
  if (control.question.op() == EFI_IFR_CHECKBOX_OP) {
    return {kOwnPackage, {{strings::kDisabled, 0}, {strings::kEnabled, 1}}};
  }
  ControlOptions list{control.hii_handle};
  for (const Opcode option : CollectOneOfOptions(engine, control)) {
    list.options.push_back(
        {option.As<EFI_IFR_ONE_OF_OPTION>().Option,
         option.Number(sizeof(EFI_IFR_ONE_OF_OPTION), GetIfrOptionWidth(option))});
  }
  return list;
}

size_t GetFirstOptionWidth(Engine& engine, const ControlRecord& control) {
  const std::vector<Opcode> options = CollectOneOfOptions(engine, control);
  return GetIfrOptionWidth(options.empty() ? Opcode() : options.front());
}

size_t GetControlValueWidth(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::Text: return sizeof(StringId);
    case ControlType::OrderedList: return control.question.As<EFI_IFR_ORDERED_LIST>().MaxContainers;
    default: return GetIfrStorageWidth(control.question);
  }
}

size_t GetControlStorageWidth(const ControlRecord& control) {
  return GetIfrQuestionWidth(control.question);
}

}  // namespace vorq::engine
