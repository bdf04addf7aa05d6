#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

// The order of the numbers that follow a NUMERIC's flags.
enum class Limit : size_t { Minimum, Maximum, Step };

size_t NumericWidth(Opcode opcode) {
  return size_t{1} << (opcode.As<EFI_IFR_FLAGGED_QUESTION>().Flags & EFI_IFR_NUMERIC_SIZE);
}

uint64_t NumericLimit(Opcode opcode, Limit limit) {
  const size_t width = NumericWidth(opcode);
  return opcode.Number(sizeof(EFI_IFR_FLAGGED_QUESTION) + width * static_cast<size_t>(limit),
                       width);
}

bool HasPrompt(Opcode opcode) {
  return IsQuestion(opcode) || opcode.op() == EFI_IFR_RESET_BUTTON_OP;
}

}  // namespace

bool IsQuestion(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_CHECKBOX_OP:
    case EFI_IFR_NUMERIC_OP:
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_ACTION_OP:
    case EFI_IFR_REF_OP:
    case EFI_IFR_DATE_OP:
    case EFI_IFR_TIME_OP:
    case EFI_IFR_STRING_OP:
    case EFI_IFR_ORDERED_LIST_OP: return true;
    default: return false;
  }
}

bool IsVisibilityCondition(Opcode opcode) {
  const EFI_IFR_OP op = opcode.op();
  return op == EFI_IFR_SUPPRESS_IF_OP || op == EFI_IFR_GRAY_OUT_IF_OP ||
         op == EFI_IFR_DISABLE_IF_OP;
}

bool IsCheck(Opcode opcode) {
  return opcode.op() == EFI_IFR_INCONSISTENT_IF_OP || opcode.op() == EFI_IFR_NO_SUBMIT_IF_OP;
}

uint16_t GetIfrPromptId(Opcode opcode) {
  return HasPrompt(opcode) ? opcode.As<EFI_IFR_STATEMENT>().Prompt : 0;
}

uint16_t GetIfrHelpId(Opcode opcode) {
  const bool has_help = HasPrompt(opcode) || opcode.op() == EFI_IFR_TEXT_OP;
  return has_help ? opcode.As<EFI_IFR_STATEMENT>().Help : 0;
}

uint16_t GetIfrTitleId(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_FORM_OP: return opcode.As<EFI_IFR_FORM>().FormTitle;
    case EFI_IFR_SUBTITLE_OP: return opcode.As<EFI_IFR_STATEMENT>().Prompt;
    case EFI_IFR_FORM_SET_OP: return opcode.As<EFI_IFR_FORM_SET>().FormSetTitle;
    default: return 0;
  }
}

uint16_t GetIfrRefFormId(Opcode opcode) {
  return opcode.op() == EFI_IFR_REF_OP ? opcode.As<EFI_IFR_REF4>().FormId : 0;
}

uint64_t GetIfrMinimum(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_NUMERIC_OP: return NumericLimit(opcode, Limit::Minimum);
    case EFI_IFR_PASSWORD_OP: return opcode.As<EFI_IFR_PASSWORD>().MinSize;
    case EFI_IFR_STRING_OP: return opcode.As<EFI_IFR_STRING>().MinSize;
    default: return 0;
  }
}

uint64_t GetIfrMaximum(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_NUMERIC_OP: return NumericLimit(opcode, Limit::Maximum);
    case EFI_IFR_PASSWORD_OP: return opcode.As<EFI_IFR_PASSWORD>().MaxSize;
    case EFI_IFR_STRING_OP: return opcode.As<EFI_IFR_STRING>().MaxSize;
    default: return 0;
  }
}

uint64_t GetIfrStep(Opcode opcode) {
  return opcode.op() == EFI_IFR_NUMERIC_OP ? NumericLimit(opcode, Limit::Step) : 0;
}

size_t GetIfrStorageWidth(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP: return NumericWidth(opcode);
    case EFI_IFR_CHECKBOX_OP: return sizeof(uint8_t);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP: return GetIfrMaximum(opcode) * sizeof(char16_t);
    case EFI_IFR_DATE_OP: return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP: return sizeof(EFI_HII_TIME);
    default: return 0;
  }
}

size_t GetIfrQuestionWidth(Opcode opcode) {
  if (opcode.op() != EFI_IFR_ORDERED_LIST_OP) return GetIfrStorageWidth(opcode);
  return opcode.As<EFI_IFR_ORDERED_LIST>().MaxContainers *
         GetIfrOptionWidth(opcode.FindInScope(EFI_IFR_ONE_OF_OPTION_OP));
}

uint16_t GetIfrVarOffset(Opcode opcode) {
  return HasPrompt(opcode) ? opcode.As<EFI_IFR_QUESTION>().VarStoreInfo : 0;
}

size_t GetIfrTypeWidth(EFI_IFR_TYPE type) {
  switch (type) {
    case EFI_IFR_TYPE_NUM_SIZE_8:
    case EFI_IFR_TYPE_BOOLEAN: return sizeof(uint8_t);
    case EFI_IFR_TYPE_NUM_SIZE_16:
    case EFI_IFR_TYPE_STRING: return sizeof(uint16_t);
    case EFI_IFR_TYPE_NUM_SIZE_32: return sizeof(uint32_t);
    case EFI_IFR_TYPE_NUM_SIZE_64: return sizeof(uint64_t);
    case EFI_IFR_TYPE_TIME: return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE: return sizeof(EFI_HII_DATE);
    default: return 0;
  }
}

std::optional<EFI_IFR_TYPE> GetIfrConstantType(Opcode opcode) {
  if (opcode.op() < EFI_IFR_UINT8_OP || opcode.op() > EFI_IFR_UINT64_OP) return std::nullopt;
  return static_cast<EFI_IFR_TYPE>(opcode.op() - EFI_IFR_UINT8_OP);
}

size_t GetIfrOptionWidth(Opcode option) {
  const EFI_IFR_TYPE type = option.As<EFI_IFR_ONE_OF_OPTION>().Type;
  return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? GetIfrTypeWidth(type) : sizeof(uint8_t);
}

ControlType GetCheckboxControlType(Opcode checkbox) {
  for (const Opcode inner : checkbox.scope()) {
    if (inner.op() == EFI_IFR_GUID_OP && inner.Operand<EFI_GUID>() == kSwitchCheckboxGuid) {
      return ControlType::Switch;
    }
  }
  return ControlType::Checkbox;
}

size_t GetEqIdValueOffset(Opcode opcode) {
  return opcode.op() == EFI_IFR_EQ_ID_VAL_OP ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                             : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}

std::optional<uint16_t> GetSuppressIfCompareValue(Opcode condition, Opcode opcode) {
  if (condition.op() != EFI_IFR_SUPPRESS_IF_OP) return std::nullopt;
  Opcode innermost;
  for (const Opcode scope : GetEnclosingScopes(condition, opcode)) {
    if (scope.op() == EFI_IFR_SUPPRESS_IF_OP) innermost = scope;
  }
  const Opcode comparison = innermost.FindInScope(EFI_IFR_EQ_ID_VAL_OP);
  if (!comparison) return std::nullopt;
  return comparison.As<EFI_IFR_EQ_ID_VAL>().Value;
}

std::vector<Opcode> GetEnclosingScopes(Opcode start, Opcode target) {
  std::vector<Opcode> open;
  for (Opcode opcode = start; opcode && opcode.IsBefore(target); opcode = opcode.Next()) {
    if (opcode.op() == EFI_IFR_END_OP) {
      if (!open.empty()) open.pop_back();
    } else if (opcode.opens_scope()) {
      open.push_back(opcode);
    }
  }
  return open;
}

}  // namespace vorq::engine
