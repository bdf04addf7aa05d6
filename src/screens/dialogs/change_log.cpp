#include "screens/dialogs/change_log.h"

#include <algorithm>

#include "base/color_escape.h"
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
#include "screens/rows/special_rows.h"
#include "screens/session/baseline.h"
#include "screens/session/session.h"
#include "uefi/firmware.h"
#include "uefi/variable.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;

constexpr uefi::VariableKey kBiosEventLog{u"BiosEventLog", kSetupScreensGuid};
constexpr size_t kLineCapacity = 100;

constexpr EFI_GUID kLoggedFormsets[] = {kSetupFormsetGuid,
                                        "B04535E3-3004-4946-9EB7-149428983053"_guid};
// Forms that hold information, passwords or commands in place of settings.
constexpr uint16_t kUnloggedForms[] = {0,
                                       kUnshownFormId,
                                       kDriveSecurityFormId,
                                       kBbsPrioritiesFormId,
                                       kDriverHealthFormId,
                                       kDeviceHealthFormId,
                                       10038,
                                       10081,
                                       kTableFormId,
                                       10258,
                                       10274};
constexpr uint16_t kLoggedAddInForm = 0x7000;

template <typename Range, typename T>
bool Contains(const Range& range, const T& wanted) {
  return std::find(std::begin(range), std::end(range), wanted) != std::end(range);
}

bool IsLogged(const engine::PageRecord& page) {
  return page.hii_handle != nullptr && Contains(kLoggedFormsets, page.formset.formset_guid) &&
         !Contains(kUnloggedForms, page.form_id) &&
         (!page.Has(kPageUnderDefaultParent) || page.form_id == kLoggedAddInForm);
}

bool IsInUnloggedFormset(const engine::PageRecord& page) {
  return page.hii_handle != nullptr && !Contains(kLoggedFormsets, page.formset.formset_guid);
}

bool HasOptions(const ControlRecord& control) {
  return control.type == ControlType::OneOf || IsCheckbox(control);
}

bool HoldsSetting(const ControlRecord& control) {
  return HasOptions(control) || control.type == ControlType::Numeric ||
         control.type == ControlType::String;
}

bool IsShown(engine::Engine& engine, const ControlRecord& control) {
  const engine::ConditionResult condition = engine::EvaluateControlCondition(engine, control);
  return condition == engine::ConditionResult::None ||
         condition == engine::ConditionResult::GrayOut;
}

// A question that stands for a list is shown as its entries' rows.
bool IsShownAsItself(engine::Engine& engine, const ControlRecord& control) {
  return IsShown(engine, control) && !engine::GetEqIdValue(engine, control);
}

// A value that no option has counts as the first.
String OptionText(engine::Engine& engine, const ControlRecord& control, uint64_t value) {
  const auto [package, options] = engine::GetControlOptions(engine, control);
  if (options.empty()) return {};
  const auto match = std::find_if(options.begin(), options.end(),
                                  [value](const auto& option) { return option.value == value; });
  const StringId text = (match != options.end() ? *match : options.front()).string_id;
  return engine::GetHiiString(package, text).value_or(String());
}

String FormatNumericValue(const ControlRecord& control, uint64_t value) {
  const gui::NumberFormat format = GetNumberFormat(control);
  if (format == gui::NumberFormat::Hexadecimal) return Format(u"%lx", value);
  return gui::FormatNumberText(value, GetNumberType(control), format);
}

String ValueText(engine::Engine& engine, const ControlRecord& control, ByteView value) {
  if (control.type == ControlType::String) return Utf16FromBytes(value);
  const uint64_t number = LoadUnsigned(value);
  return HasOptions(control) ? OptionText(engine, control, number)
                             : FormatNumericValue(control, number);
}

String PromptText(const ControlRecord& control) {
  const String prompt = engine::GetHiiString(control.hii_handle, control.prompt_id).value_or(u"");
  const StringView text = TrimTrailingBlanks(prompt);
  return String(text.substr(std::min(text.find_first_not_of(u' '), text.size())));
}

// `shown` tells whether the control's row is on its form; `prompt` is the row's.
std::optional<String> DescribeChange(Session& session, const ControlRecord& control,
                                     const std::function<bool()>& shown, StringView prompt) {
  Bytes now(engine::GetControlStorageWidth(control));
  engine::VariableCache& cache = session.engine().values().cache;
  if (cache.GetVariableValue(control.variable_index, control.var_offset, now) != EFI_SUCCESS) {
    return std::nullopt;
  }
  const Bytes before =
      ReadChangeLogBaseline(session, control.variable_index, control.var_offset, now.size());
  if (before == now || !shown()) return std::nullopt;
  const String old_text = ValueText(session.engine(), control, before);
  const String new_text = ValueText(session.engine(), control, now);
  if (old_text == new_text) return std::nullopt;
  return EngineSPrintN(kLineCapacity, u"%s [%s]->[%s]", prompt, StripColorEscapes(old_text),
                       StripColorEscapes(new_text));
}

// The lines of a control; a question that chooses the options of an order gives one for each
// position that changed, in the words of that position's row.
std::vector<String> DescribeChanges(Session& session, const engine::ControlRef& control) {
  engine::Engine& engine = session.engine();
  std::vector<String> lines;
  const auto add = [&lines](std::optional<String> line) {
    if (line) lines.push_back(std::move(*line));
  };
  if (!IsSpecialControl(engine, *control)) {
    add(DescribeChange(
        session, *control, [&] { return IsShownAsItself(engine, *control); },
        PromptText(*control)));
    return lines;
  }
  if (!IsShown(engine, *control)) return lines;
  for (const OrderPositionRow& row : ListOrderPositionRows(session, control)) {
    add(DescribeChange(
        session, *row.copy, [] { return true; }, TrimTrailingBlanks(row.prompt)));
  }
  return lines;
}

}  // namespace

ChangeLog BuildChangeLog(Session& session) {
  ChangeLog log;
  if (const Result<EFI_TIME> now = uefi::GetTime()) log.time = *now;
  for (const engine::PageRef& page : engine::FormPages(session.engine())) {
    const bool logged = IsLogged(*page);
    const bool unlogged = !logged && IsInUnloggedFormset(*page);
    if (!logged && !unlogged) continue;
    std::vector<String>& lines = logged ? log.lines : log.unlogged_lines;
    for (const engine::ControlRef& control : page->controls) {
      // Another driver may change what it only shows, and that is no change of the user's.
      if (!HoldsSetting(*control) || (unlogged && control->read_only())) continue;
      for (String& line : DescribeChanges(session, control)) {
        if (!Contains(lines, line)) lines.push_back(std::move(line));
      }
    }
  }
  return log;
}

EFI_STATUS WriteChangeLog(const ChangeLog& log) {
  if (log.lines.empty()) return EFI_SUCCESS;
  const EFI_TIME& time = log.time;
  Bytes data = TerminatedBytes(Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", time.Year, time.Month,
                                      time.Day, time.Hour, time.Minute, time.Second));
  for (const String& line : log.lines) Append(data, TerminatedBytes(line));
  return uefi::WriteVariable(kBiosEventLog, uefi::kStoredRuntime, data);
}

std::vector<String> ReadChangeLog() {
  const Result<Bytes> data = uefi::GetVariableCopy(kBiosEventLog);
  if (!data) return {};
  const std::vector<char16_t> units = ToElements<char16_t>(*data);
  std::vector<String> lines;
  for (const StringView line : Split(StringView(units.data(), units.size()), u'\0')) {
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace vorq::screens
