// What an engine item shows. What it does is in engine_actions.cpp.
#include "screens/rows/engine_item.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "gui/widgets/value_text.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

using engine::ConditionResult;
using engine::ControlOption;
using engine::ControlRecord;
using gui::NumberFormat;
using gui::ValueType;

// Of a NUMERIC's flags.
constexpr uint8_t kDisplayMask = 0x30;
constexpr uint8_t kDisplaySigned = 0x00;
constexpr uint8_t kDisplayHexadecimal = 0x20;

constexpr engine::VariableIndexSet kOrders(engine::kVarIndexBootOrder,
                                           engine::kVarIndexDriverOrder);

String ReadText(const ControlRecord& control, StringId id) {
  if (control.hii_handle == nullptr) return {};
  return engine::GetHiiString(control.hii_handle, id).value_or(u"");
}

Result<uint64_t> ReadNumber(engine::VariableCache& cache, const ControlRecord& control,
                            engine::ValueSource source) {
  return cache.GetVariableNumber(control.variable_index, control.var_offset,
                                 engine::GetControlStorageWidth(control), source);
}

EFI_STATUS WriteNumber(engine::VariableCache& cache, const ControlRecord& control,
                       uint64_t number) {
  return cache.SetVariableNumber(control.variable_index, control.var_offset,
                                 engine::GetControlStorageWidth(control), number);
}

// Gives a one-of that matches no option its default, or else its smallest value.
size_t RepairOneOf(engine::VariableCache& cache, const ControlRecord& control,
                   std::span<const ControlOption> options) {
  auto option = options.end();
  if (!control.standard_default.empty()) {
    if (const Result<uint64_t> standard =
            ReadNumber(cache, control, engine::ValueSource::StdDefaults)) {
      option = std::ranges::find(options, *standard, &ControlOption::value);
    }
  }
  if (option == options.end())
    option = std::ranges::min_element(options, {}, &ControlOption::value);
  WriteNumber(cache, control, option->value);
  return static_cast<size_t>(option - options.begin());
}

gui::Value GetOptionIndex(engine::Engine& engine, const ControlRecord& control) {
  const ConditionResult condition = engine::EvaluateControlCondition(engine, control);
  if (condition != ConditionResult::None && condition != ConditionResult::GrayOut) return {};
  const std::vector<ControlOption> options = engine::GetControlOptions(engine, control).options;
  if (options.empty()) return {};
  if (IsDeleteOptionList(control)) return uint64_t{0};

  engine::VariableCache& cache = engine.values().cache;
  const uint64_t value = ReadNumber(cache, control, engine::ValueSource::Cache).ValueOr(0);
  const auto found = std::ranges::find(options, value, &ControlOption::value);
  if (found != options.end()) return static_cast<uint64_t>(found - options.begin());
  if (kOrders.Contains(control.variable_index)) return uint64_t{0};
  return uint64_t{RepairOneOf(cache, control, options)};
}

gui::Value ReadStoredValue(engine::VariableCache& cache, const ControlRecord& control,
                           ValueType type) {
  Bytes bytes(engine::GetControlStorageWidth(control));
  // A variable that does not exist yet reads as zeros, so that its questions can be edited.
  cache.GetVariableValue(control.variable_index, control.var_offset, bytes);
  return gui::ValueFromBytes(bytes, type);
}

gui::Value GetControlValue(engine::Engine& engine, const ControlRecord& control) {
  engine::VariableCache& cache = engine.values().cache;
  switch (control.type) {
    case ControlType::Text: return ReadText(control, control.question.As<EFI_IFR_TEXT>().TextTwo);
    case ControlType::Date:
    case ControlType::Time:
      if (const Result<EFI_TIME> now = uefi::GetTime()) return *now;
      return {};
    case ControlType::OneOf: return GetOptionIndex(engine, control);
    case ControlType::Checkbox:
    case ControlType::Switch: return ReadStoredValue(cache, control, ValueType::Boolean);
    case ControlType::Numeric: return ReadStoredValue(cache, control, GetNumberType(control));
    case ControlType::String: return ReadStoredValue(cache, control, ValueType::String);
    case ControlType::Password: return String();  // It is never read.
    default: return {};
  }
}

gui::OptionListDescriptor BuildOneOfOptions(engine::Engine& engine, const ControlRecord& control) {
  gui::OptionListDescriptor list;
  for (const ControlOption& option : engine::GetControlOptions(engine, control).options) {
    list.options.push_back(ReadText(control, option.string_id));
  }
  return list;
}

}  // namespace

gui::Value EngineItem::GetItemValueText() {
  switch (kind) {
    case ItemKind::Prompt: return GetPrompt();
    case ItemKind::Help: return GetHelp();
    case ItemKind::Value: return GetControlValue(engine, *control);
    default: return {};
  }
}

gui::Descriptor EngineItem::BuildControlDescriptor() {
  if (kind != ItemKind::Value) return {};
  const uint64_t minimum = engine::GetIfrMinimum(control->question);
  const uint64_t maximum = engine::GetIfrMaximum(control->question);
  switch (control->type) {
    case ControlType::OneOf: return BuildOneOfOptions(engine, *control);
    case ControlType::Numeric:
      return gui::NumberDescriptor{minimum, maximum, engine::GetIfrStep(control->question),
                                   GetNumberFormat(*control)};
    case ControlType::Password:
    case ControlType::String:
      return gui::TextDescriptor{static_cast<uint16_t>(minimum), static_cast<uint16_t>(maximum)};
    default: return {};
  }
}

gui::WidgetState EngineItem::GetItemCondition() { return GetControlState(engine, *control); }

bool EngineItem::IsFocusable(gui::WidgetType /*widget*/) const {
  if (control->read_only()) return false;
  if (kind == ItemKind::Prompt) return HasButtonPrompt(*control);
  // A date or a time is edited in its picker, which opens from the focused row.
  return kind == ItemKind::Value && control->type != ControlType::Text;
}

String EngineItem::GetPrompt() const {
  return texts.prompt ? texts.prompt() : ReadText(*control, control->prompt_id);
}

String EngineItem::GetHelp() const {
  return texts.help ? texts.help() : ReadText(*control, control->help_id);
}

gui::WidgetState GetControlState(engine::Engine& engine, const ControlRecord& control) {
  switch (engine::EvaluateControlCondition(engine, control)) {
    case ConditionResult::Suppress: return gui::WidgetState::Hidden;
    case ConditionResult::GrayOut: return gui::WidgetState::Disabled;
    case ConditionResult::None:
      return control.read_only() ? gui::WidgetState::Disabled : gui::WidgetState::Normal;
    default: return gui::WidgetState::Normal;
  }
}

bool IsCheckbox(const ControlRecord& control) {
  return control.type == ControlType::Checkbox || control.type == ControlType::Switch;
}

bool HasButtonPrompt(const ControlRecord& control) {
  return control.type == ControlType::Ref || control.type == ControlType::Password ||
         control.type == ControlType::Action;
}

bool IsDeleteOptionList(const ControlRecord& control) {
  return control.variable_index == engine::kVarIndexDeleteBootOption ||
         control.variable_index == engine::kVarIndexDeleteDriverOption;
}

NumberFormat GetNumberFormat(const ControlRecord& control) {
  if (control.question.op() != EFI_IFR_NUMERIC_OP) return NumberFormat::Hexadecimal;
  switch (control.question.As<EFI_IFR_FLAGGED_QUESTION>().Flags & kDisplayMask) {
    case kDisplaySigned: return NumberFormat::SignedDecimal;
    case kDisplayHexadecimal: return NumberFormat::Hexadecimal;
    default: return NumberFormat::UnsignedDecimal;
  }
}

ValueType GetNumberType(const ControlRecord& control) {
  const bool is_signed = GetNumberFormat(control) == NumberFormat::SignedDecimal;
  switch (engine::GetIfrStorageWidth(control.question)) {
    case sizeof(uint8_t): return is_signed ? ValueType::I8 : ValueType::U8;
    case sizeof(uint16_t): return is_signed ? ValueType::I16 : ValueType::U16;
    case sizeof(uint32_t): return is_signed ? ValueType::I32 : ValueType::U32;
    case sizeof(uint64_t): return is_signed ? ValueType::I64 : ValueType::U64;
    default: return ValueType::None;
  }
}

}  // namespace vorq::screens
