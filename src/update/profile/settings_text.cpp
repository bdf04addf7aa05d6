#include "update/profile/settings_text.h"

#include <algorithm>

#include "base/color_escape.h"
#include "base/format.h"
#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "gui/widgets/value_text.h"
#include "screens/rows/engine_item.h"
#include "uefi/firmware.h"

namespace vorq::update {
namespace {

using engine::ConditionResult;
using engine::ControlOption;
using engine::ControlRecord;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr StringView kLineEnd = u"\r\n";
constexpr size_t kLineCapacity = 100;
constexpr uint16_t kUnlistedForms[] = {0,
                                       kTableFormId,
                                       kUnshownFormId,
                                       10081,
                                       10038,
                                       kDeviceHealthFormId,
                                       kDriveSecurityFormId,
                                       kBbsPrioritiesFormId,
                                       kDriverHealthFormId,
                                       10258,
                                       10274,
                                       10026,
                                       10027,
                                       10499};

bool IsListed(const engine::PageRecord& page) {
  return page.hii_handle != nullptr && !page.Has(kPageUnderDefaultParent) &&
         page.formset.formset_guid != kSetupFormsetGuid &&
         std::ranges::find(kUnlistedForms, page.form_id) == std::end(kUnlistedForms);
}

bool IsListed(engine::Engine& engine, const ControlRecord& control) {
  using enum ControlType;
  const ControlType type = control.type;
  if (type != OneOf && type != Checkbox && type != Numeric && type != String) return false;
  const ConditionResult condition = engine::EvaluateControlCondition(engine, control);
  return (condition == ConditionResult::None || condition == ConditionResult::GrayOut) &&
         !engine::GetEqIdValue(engine, control);
}

String OptionText(engine::Engine& engine, const ControlRecord& control, uint64_t value) {
  const auto [strings, options] = engine::GetControlOptions(engine, control);
  if (options.empty()) return {};
  const auto found = std::ranges::find(options, value, &ControlOption::value);
  const ControlOption& option = found != options.end() ? *found : options.front();
  return engine::GetHiiString(strings, option.string_id).value_or(u"");
}

String ValueText(engine::Engine& engine, const ControlRecord& control) {
  Bytes value(engine::GetControlStorageWidth(control));
  engine.values().cache.GetVariableValue(control.variable_index, control.var_offset, value);
  switch (control.type) {
    case ControlType::String: return Utf16FromBytes(value);
    case ControlType::Numeric:
      return gui::FormatNumberText(LoadUnsigned(value), screens::GetNumberType(control),
                                   screens::GetNumberFormat(control));
    default: return OptionText(engine, control, LoadUnsigned(value));
  }
}

String LineOf(engine::Engine& engine, const ControlRecord& control) {
  const String prompt = engine::GetHiiString(control.hii_handle, control.prompt_id).value_or(u"");
  return EngineSPrintN(kLineCapacity, u"%s [%s]", prompt,
                       StripColorEscapes(ValueText(engine, control)));
}

String TimeStamp() {
  const EFI_TIME now = uefi::GetTime().ValueOr({});
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                now.Minute, now.Second);
}

}  // namespace

String BuildSettingsText(engine::Engine& engine) {
  String lines;
  for (const engine::PageRef& page : engine::FormPages(engine)) {
    if (!IsListed(*page)) continue;
    for (const engine::ControlRef& control : page->controls) {
      if (IsListed(engine, *control)) lines.append(LineOf(engine, *control)).append(kLineEnd);
    }
  }
  if (lines.empty()) return {};
  return (kByteOrderMark + TimeStamp()).append(kLineEnd).append(lines);
}

}  // namespace vorq::update
