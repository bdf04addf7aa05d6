// Expands the lists. What their rows do is in special_actions.cpp.
#include "screens/rows/special_rows.h"

#include <algorithm>

#include "engine/driver_health.h"
#include "engine/driver_health_list.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/control_copy.h"
#include "engine/forms/page_set.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "post/boot/boot_menu.h"
#include "post/boot/option_rows.h"
#include "post/post.h"
#include "post/security/hdd_setup.h"
#include "screens/model/item_passes.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/form_path.h"
#include "screens/rows/row_prompt.h"
#include "screens/session/session.h"
#include "strings/setup.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;
using engine::ControlRef;
using engine::VariableIndexSet;

// What an owner gets, in place of a position, when its list is about to be shown.
constexpr uint16_t kListIsShown = 0xFFFE;
// A counter that nobody has published may be an operating system's, and hold anything.
constexpr size_t kMostListEntries = 256;

constexpr VariableIndexSet kBootCounts(engine::kVarIndexBootOptionCount,
                                       engine::kVarIndexBootMenuEntryCount);
constexpr VariableIndexSet kOrderCounts(engine::kVarIndexBootOptionCount,
                                        engine::kVarIndexDriverOptionCount);
// Questions that store here list the hidden options too.
constexpr VariableIndexSet kOptionEditors(engine::kVarIndexDeleteBootOption,
                                          engine::kVarIndexAddBootOption,
                                          engine::kVarIndexAddDriverOption,
                                          engine::kVarIndexDeleteDriverOption);

#pragma pack(push, 1)
// The variable of the owner's entries holds a 16-bit count and then these.
struct OwnerEntry {
  EFI_HII_HANDLE strings;
  StringId prompt;
  StringId help;
};
#pragma pack(pop)

// The texts follow the language, and use up no string ids.
std::function<String()> TextOf(EFI_HII_HANDLE package, StringId id) {
  return [package, id] { return engine::GetHiiString(package, id).value_or(u""); };
}

// `line` gives the entry's text, or nothing for the list's own prompt.
RowTexts PromptOr(const ControlRecord& list, std::function<std::optional<String>()> line) {
  return {[line = std::move(line), fallback = TextOf(list.hii_handle, list.prompt_id)] {
    const std::optional<String> text = line();
    return text ? *text : fallback();
  }};
}

std::optional<String> GetLegacyGroupLine(const post::BootOptions& options, size_t entry) {
  for (const post::BootOptionEntry& option : options.boot.entries) {
    if (!option.IsLegacy() || option.hidden() || entry-- != 0) continue;
    return engine::GetOwnString(GetLegacyGroupPrompt(option));
  }
  return std::nullopt;
}

RowTexts NameSecuredDrive(post::Post& post, size_t entry) {
  const StringId name = post::SelectHddSecurityDevice(post.hdd_security(), entry);
  post.cache().RefreshCachedVariable(engine::kVarIndexHddSecurity);
  return {TextOf(engine::kOwnPackage, name)};
}

void TakeOwnerEntry(engine::VariableCache& cache, ControlRecord& copy, size_t entry) {
  const Bytes entries = cache.GetCachedVariableCopy(engine::kVarIndexOwnerEntries);
  const auto row = ReadAt<OwnerEntry>(entries, sizeof(uint16_t) + entry * sizeof(OwnerEntry));
  if (!row) return;
  engine::SetControlPrompt(copy, row->prompt);
  engine::SetControlHelp(copy, row->help);
  copy.hii_handle = row->strings;
}

RowTexts LinkToAddInPage(engine::Engine& engine, ControlRecord& copy, size_t entry) {
  for (const engine::PageRef& page : engine::FormPages(engine)) {
    if (page->hii_handle == nullptr || !page->Has(kPageUnderDefaultParent)) continue;
    if (entry-- != 0) continue;
    copy.destination_page = page->page_number;
    engine::AdoptPage(engine.page_set(), page->page_number, copy.page_number);
    const auto formset = engine::GetFormsetTitle(engine, page->hii_handle);
    return {[page] { return GetPageTitle(*page); },
            TextOf(page->hii_handle, formset ? formset->help_id : kNoString)};
  }
  return {};
}

// Makes the copy a link to one entry of the list. The options outlive every row.
RowTexts BuildSpecialControlRow(post::Post& post, engine::Engine& engine, ControlRecord& copy,
                                ListKind kind, size_t entry) {
  const post::BootOptions& options = post.boot_options();
  switch (kind) {
    case ListKind::BootOptions:
      return PromptOr(copy, [&post, entry] { return post::GetBootMenuEntryName(post, entry); });
    case ListKind::OwnerEntries: TakeOwnerEntry(engine.values().cache, copy, entry); return {};
    case ListKind::LegacyGroups:
      return PromptOr(copy, [&options, entry] { return GetLegacyGroupLine(options, entry); });
    case ListKind::SecuredDrives: return NameSecuredDrive(post, entry);
    case ListKind::AddInPages: return LinkToAddInPage(engine, copy, entry);
    case ListKind::DriverHealth:
      return PromptOr(copy, [entry] { return engine::GetDriverHealthLine(entry); });
    case ListKind::ControllerHealth:
      return PromptOr(copy, [&list = engine.driver_health(), entry] {
        return engine::GetControllerHealthLine(list, entry);
      });
    default: return {};
  }
}

// Makes the copy the choice for one position of an order.
RowTexts BuildSpecialOneOf(post::Post& post, ControlRecord& copy, ListKind kind, size_t position,
                           size_t number) {
  RowTexts texts = {[prompt = TextOf(copy.hii_handle, copy.prompt_id), number] {
                      return FormatRowPrompt(prompt(), number);
                    },
                    TextOf(copy.hii_handle, copy.help_id)};
  engine::SetControlVarOffset(copy, static_cast<uint16_t>(position * sizeof(uint16_t)));
  if (kind == ListKind::BootOptions && copy.variable_index == engine::kVarIndexBootOrder) {
    post::FillBootOrderOptions(post, copy, position);
  } else if (kind == ListKind::DriverOptions &&
             copy.variable_index == engine::kVarIndexDriverOrder) {
    post::FillDriverOrderOptions(post, copy, position);
  } else if (kind == ListKind::LegacyGroups) {
    post::FillLegacyGroupOptions(post, copy, position);
  } else if (kind == ListKind::Languages) {
    post::FillLanguageOptions(post, copy);
  }
  return texts;
}

size_t CountEntries(engine::Engine& engine, engine::VariableIndex counter) {
  engine::VariableCache& cache = engine.values().cache;
  if (counter == engine::kVarIndexOwnerEntries) cache.RefreshCachedVariable(counter);
  const VariableRecord* record = engine.variables().Find(counter);
  if (record != nullptr && engine::NameOf(*record) == engine::kPlatformLangCodes.name) return 1;
  const size_t count = cache.GetVariableNumber(counter, 0, sizeof(uint16_t)).ValueOr(0);
  const bool counts_options = kBootCounts.Contains(counter) || kOrderCounts.Contains(counter);
  return counts_options ? count : std::min(count, kMostListEntries);
}

bool IsHiddenOption(const post::BootOptions& options, const ControlRecord& list,
                    engine::VariableIndex counter, size_t entry) {
  if (kOptionEditors.Contains(list.variable_index)) return false;
  if (counter == engine::kVarIndexBootMenuEntryCount) {
    return post::IsBootMenuEntryHidden(options, entry);
  }
  if (!kOrderCounts.Contains(counter)) return false;
  const post::OptionList& listed =
      counter == engine::kVarIndexBootOptionCount ? options.boot : options.drivers;
  return entry < listed.entries.size() && listed.entries[entry].hidden();
}

const ControlRecord* SourceOf(const PageItemNode& row) {
  const EngineItem* item = row.Record().AsEngineItem();
  return item != nullptr ? item->source.get() : nullptr;
}

// Makes a copy of the control for each entry of its list that is shown, and hands it on with its
// row's texts.
void ForEachListEntry(Session& session, const ControlRef& control,
                      const engine::EqIdCondition& condition,
                      const std::function<void(ControlRef, const RowTexts&)>& take) {
  engine::Engine& engine = session.engine();
  const auto kind = static_cast<ListKind>(condition.row->list_kind);
  const engine::VariableIndex counter = condition.variable_index;
  const bool is_one_of = control->type == ControlType::OneOf;
  post::Post& post = session.post();
  const size_t count = CountEntries(engine, counter);
  for (size_t entry = 0, shown = 0; entry < count; ++entry) {
    if (IsHiddenOption(post.boot_options(), *control, counter, entry)) continue;
    if (!is_one_of && kBootCounts.Contains(counter) && post::IsBootMenuEntryDisabled(post, entry)) {
      continue;
    }
    const size_t position = is_one_of && kOrderCounts.Contains(counter) ? shown : entry;
    ++shown;

    const auto copy = std::make_shared<ControlRecord>(*control);
    engine::SetControlEqIdValue(engine, *copy, static_cast<uint16_t>(position));
    const RowTexts texts = is_one_of ? BuildSpecialOneOf(post, *copy, kind, position, shown)
                                     : BuildSpecialControlRow(post, engine, *copy, kind, entry);
    take(copy, texts);
  }
}

}  // namespace

bool IsSpecialControl(engine::Engine& engine, const ControlRecord& control) {
  return engine::GetEqIdValue(engine, control) == engine::kSpecialControlValue;
}

void ExpandSpecialControlRows(Session& session, PageItemNode& body, const ControlRef& control) {
  engine::Engine& engine = session.engine();
  const std::optional<engine::EqIdCondition> condition =
      engine::FindEqIdCondition(engine, *control);
  if (!condition) return;
  const auto kind = static_cast<ListKind>(condition->row->list_kind);
  if ((condition->row->flags & kSpecialNotifyOwner) != 0) {
    engine::NotifyQuestionChanged(engine, control->hii_handle, control->question_id, kListIsShown);
  }
  if (kind == ListKind::AddInPages) engine.ListOtherFormsUnder(control->page_number);
  ForEachListEntry(session, control, *condition, [&](ControlRef copy, const RowTexts& texts) {
    if (PageItemNode* row = BuildControlRow(engine, body, copy, texts)) {
      row->Record().AsEngineItem()->source = control;
    }
  });
  // The options' names are current again.
  engine.values().cache.AcknowledgeChanges();
}

std::vector<OrderPositionRow> ListOrderPositionRows(Session& session, const ControlRef& control) {
  const std::optional<engine::EqIdCondition> condition =
      engine::FindEqIdCondition(session.engine(), *control);
  if (!condition || control->type != ControlType::OneOf ||
      !kOrderCounts.Contains(condition->variable_index)) {
    return {};
  }
  std::vector<OrderPositionRow> rows;
  ForEachListEntry(session, control, *condition, [&rows](ControlRef copy, const RowTexts& texts) {
    rows.push_back({std::move(copy), texts.prompt ? texts.prompt() : String()});
  });
  return rows;
}

bool RefreshSpecialControlRows(Session& session, PageItemNode& form_page,
                               const engine::PageRecord& page) {
  const NodeRef body = FindFormBody(form_page);
  if (!body) return false;
  std::vector<NodeRef>& rows = body->children;
  size_t cursor = 0;
  bool has_lists = false;
  for (const ControlRef& control : std::vector(page.controls)) {
    while (cursor < rows.size() && SourceOf(*rows[cursor]) == nullptr) ++cursor;
    const auto is_own_row = [&] {
      return cursor < rows.size() && SourceOf(*rows[cursor]) == control.get();
    };
    if (!IsSpecialControl(session.engine(), *control)) {
      if (is_own_row()) ++cursor;
      continue;
    }
    if (!std::exchange(has_lists, true)) DetachItemWidgets(form_page);
    while (is_own_row()) RemoveChildItem(*body, *rows[cursor]);
    const size_t first_new = rows.size();
    ExpandSpecialControlRows(session, *body, control);
    const auto at = [&rows](size_t index) { return rows.begin() + static_cast<ptrdiff_t>(index); };
    cursor = static_cast<size_t>(std::rotate(at(cursor), at(first_new), rows.end()) - rows.begin());
  }
  if (!has_lists) return false;
  ApplyLayoutTable(*body);
  form_page.Mark(RefreshLevel::Rebuild);
  return true;
}

}  // namespace vorq::screens
