#include "engine/forms/control_parser.h"

#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

constexpr uint16_t kStandardDefaultId = 0;
constexpr uint16_t kManufacturingDefaultId = 0x20;

constexpr uint32_t kRefreshTicksPerInterval = 5;
constexpr uint32_t kMostRefreshTicks = kControlRefreshMask >> kControlRefreshShift;
constexpr uint32_t kClockRefreshTicks = 5;
// The platform's forms mark an ACTION that shows a live reading by suppressing it on this value.
constexpr uint16_t kLiveActionMark = 0x0B;
constexpr uint32_t kLiveActionRefreshTicks = 1;

// The bytes of a value that follows an opcode's fixed fields; none for a type without a size.
Bytes ConvertIfrValue(EFI_IFR_TYPE type, ByteView source) {
  if (type == EFI_IFR_TYPE_BUFFER) return ToVector(source);
  Bytes value(type == EFI_IFR_TYPE_REF ? sizeof(EFI_HII_REF) : GetIfrTypeWidth(type));
  CopyBytes(value, source);
  return value;
}

// The constant that a DEFAULT's value expression starts with, if it does.
Bytes ReadExpressionConstant(Opcode default_opcode) {
  const Opcode value = default_opcode.Next();
  if (!default_opcode.opens_scope() || value.op() != EFI_IFR_VALUE_OP) return {};
  const Opcode constant = value.Next();
  const std::optional<EFI_IFR_TYPE> type = GetIfrConstantType(constant);
  return type ? ConvertIfrValue(*type, constant.BytesFrom(sizeof(EFI_IFR_OP_HEADER))) : Bytes();
}

class QuestionParser {
 public:
  QuestionParser(ControlRecord& control, const TextSource& texts)
      : control_(control), texts_(texts), question_width_(GetIfrQuestionWidth(control.question)) {}

  void ParseQuestionFields() {
    if (IsQuestion(control_.question)) TakeQuestion(control_.question);
    for (const Opcode inner : control_.question.scope()) TakeNested(inner);
    control_.flags |= refresh_ticks_ << kControlRefreshShift;
    // A default for a password could only be stored unencoded.
    if (!has_default_ || control_.type == ControlType::Password) return;
    const size_t width = question_width_ != 0 ? question_width_ : last_value_width_;
    control_.standard_default = std::move(standard_);
    control_.standard_default.resize(width);
    control_.manufacturing_default = std::move(manufacturing_);
    control_.manufacturing_default.resize(width);
  }

 private:
  void TakeQuestion(Opcode opcode) {
    const auto [question, kind_flags] = opcode.As<EFI_IFR_FLAGGED_QUESTION>();
    if (question.Flags & EFI_IFR_FLAG_READ_ONLY) control_.flags |= kControlReadOnly;
    if (question.Flags & EFI_IFR_FLAG_CALLBACK) control_.flags |= kControlInteractive;
    if (question.Flags & EFI_IFR_FLAG_RESET_REQUIRED) control_.flags |= kControlResetRequired;

    if (opcode.op() == EFI_IFR_CHECKBOX_OP) {
      if (kind_flags & EFI_IFR_CHECKBOX_DEFAULT) SetDefault(standard_, Bytes{true});
      if (kind_flags & EFI_IFR_CHECKBOX_DEFAULT_MFG) SetDefault(manufacturing_, Bytes{true});
    } else if (opcode.op() == EFI_IFR_DATE_OP || opcode.op() == EFI_IFR_TIME_OP) {
      if ((kind_flags & EFI_QF_DATE_TIME_STORAGE) == EFI_QF_DATE_TIME_STORAGE_CLOCK) {
        refresh_ticks_ = kClockRefreshTicks;
      }
    } else if (opcode.op() == EFI_IFR_ACTION_OP &&
               GetSuppressIfCompareValue(control_.condition, opcode) == kLiveActionMark) {
      refresh_ticks_ = kLiveActionRefreshTicks;
    }
  }

  void TakeNested(Opcode opcode) {
    switch (opcode.op()) {
      case EFI_IFR_ONE_OF_OPTION_OP: TakeOption(opcode); break;
      case EFI_IFR_DEFAULT_OP: TakeDefault(opcode); break;
      case EFI_IFR_REFRESH_OP:
        refresh_ticks_ =
            std::min(opcode.Operand<uint8_t>() * kRefreshTicksPerInterval, kMostRefreshTicks);
        break;
      case EFI_IFR_REFRESH_ID_OP: control_.flags |= kControlRefreshEvent; break;
      case EFI_IFR_LOCKED_OP: control_.flags |= kControlReadOnly; break;
      default: break;
    }
  }

  void TakeOption(Opcode opcode) {
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    const auto value = [&] {
      return ConvertIfrValue(option.Type, opcode.BytesFrom(sizeof(option)));
    };
    if (option.Flags & EFI_IFR_OPTION_DEFAULT) SetDefault(standard_, value());
    if (option.Flags & EFI_IFR_OPTION_DEFAULT_MFG) SetDefault(manufacturing_, value());
  }

  void TakeDefault(Opcode opcode) {
    const auto head = opcode.As<EFI_IFR_DEFAULT>();
    Bytes value = ReadDefaultValue(opcode);
    const bool by_expression = head.Type == EFI_IFR_TYPE_OTHER
                                   ? value.empty()
                                   : opcode.opens_scope() && head.Type >= EFI_IFR_TYPE_REF;
    has_default_ = true;
    if (by_expression) {
      control_.flags |= kControlDefaultByExpression;
    } else if (head.DefaultId == kStandardDefaultId) {
      SetDefault(standard_, value);
    } else if (head.DefaultId == kManufacturingDefaultId) {
      SetDefault(manufacturing_, value);
    }
    control_.default_rows.push_back({head.DefaultId, std::move(value)});
  }

  Bytes ReadDefaultValue(Opcode opcode) const {
    const auto head = opcode.As<EFI_IFR_DEFAULT>();
    if (head.Type == EFI_IFR_TYPE_OTHER) return ReadExpressionConstant(opcode);
    if (head.Type == EFI_IFR_TYPE_STRING && control_.type == ControlType::String) {
      const String text = texts_(opcode.At<StringId>(sizeof(head)));
      return ToVector(ElementBytes(StringView(text).substr(0, GetIfrMaximum(control_.question))));
    }
    return ConvertIfrValue(head.Type, opcode.BytesFrom(sizeof(head)));
  }

  void SetDefault(Bytes& which, Bytes value) {
    has_default_ = true;
    last_value_width_ = value.size();
    which = std::move(value);
  }

  ControlRecord& control_;
  const TextSource& texts_;
  const size_t question_width_;
  size_t last_value_width_ = 0;
  bool has_default_ = false;
  Bytes standard_;
  Bytes manufacturing_;
  uint32_t refresh_ticks_ = 0;
};

}  // namespace

std::optional<ControlType> GetControlType(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_SUBTITLE_OP: return ControlType::Subtitle;
    case EFI_IFR_TEXT_OP: return ControlType::Text;
    case EFI_IFR_ONE_OF_OP: return ControlType::OneOf;
    case EFI_IFR_CHECKBOX_OP: return GetCheckboxControlType(opcode);
    case EFI_IFR_NUMERIC_OP: return ControlType::Numeric;
    case EFI_IFR_PASSWORD_OP: return ControlType::Password;
    case EFI_IFR_ACTION_OP: return ControlType::Action;
    case EFI_IFR_RESET_BUTTON_OP: return ControlType::ResetButton;
    case EFI_IFR_REF_OP: return ControlType::Ref;
    case EFI_IFR_NO_SUBMIT_IF_OP: return ControlType::NoSubmitIf;
    case EFI_IFR_INCONSISTENT_IF_OP: return ControlType::InconsistentIf;
    case EFI_IFR_RULE_OP: return ControlType::Rule;
    case EFI_IFR_DATE_OP: return ControlType::Date;
    case EFI_IFR_TIME_OP: return ControlType::Time;
    case EFI_IFR_STRING_OP: return ControlType::String;
    case EFI_IFR_ORDERED_LIST_OP: return ControlType::OrderedList;
    case EFI_IFR_LOCKED_OP:
    case EFI_IFR_MODAL_TAG_OP: return ControlType::None;
    default: return std::nullopt;
  }
}

bool HoldsControls(Opcode opcode) {
  return opcode.op() == EFI_IFR_SUBTITLE_OP && opcode.opens_scope() &&
         opcode.Next().op() != EFI_IFR_END_OP;
}

bool HasValueExpressions(Opcode opcode) {
  return IsQuestion(opcode) &&
         (opcode.FindInScope(EFI_IFR_MAP_OP) || opcode.FindInScope(EFI_IFR_READ_OP) ||
          opcode.FindInScope(EFI_IFR_WRITE_OP));
}

ControlRecord ParseControl(Opcode opcode, Opcode condition, const TextSource& texts) {
  ControlRecord control{.type = GetControlType(opcode).value_or(ControlType::None)};
  if (IsCheck(opcode)) {
    control.condition = opcode;
    return control;
  }
  control.question = opcode;
  if (control.type == ControlType::Rule) {
    control.question_id = opcode.Operand<uint8_t>();
    control.condition = opcode.Next();
    return control;
  }
  control.condition = condition;
  control.help_id = GetIfrHelpId(opcode);
  if (control.type != ControlType::None) control.prompt_id = opcode.Operand<StringId>();
  if (IsQuestion(opcode) || control.type == ControlType::ResetButton) {
    control.question_id = opcode.As<EFI_IFR_QUESTION>().QuestionId;
  }
  if (control.type == ControlType::Ref) {
    control.ref_question_id = opcode.As<EFI_IFR_REF4>().QuestionId;
  }
  if (HoldsControls(opcode)) return control;
  control.device_path_id = opcode.FindInScope(EFI_IFR_VARSTORE_DEVICE_OP).Operand<StringId>();
  QuestionParser(control, texts).ParseQuestionFields();
  return control;
}

}  // namespace vorq::engine
