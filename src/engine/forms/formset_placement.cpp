// Gives the forms of a parsed formset their places in the page set.
#include <algorithm>
#include <limits>
#include <map>

#include "engine/engine.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/setup_database.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"

namespace vorq::engine {
namespace {

// The pages of these two are opened from elsewhere, and not listed with other drivers' forms.
constexpr EFI_GUID kHealthFormsetGuid = EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
constexpr EFI_GUID kUnlistedFormsetGuid = "337F4407-5AEE-4B83-B2A7-4EADCA3088CD"_guid;

// The KnownFormsetGuidList: the database places its own formsets.
bool IsKnownFormset(const SetupDatabase& database, const EFI_GUID& guid) {
  const std::vector<DatabasePage>& pages = database.pages;
  return std::any_of(pages.begin(), pages.end(), [&](const DatabasePage& page) {
    return page.record.formset.formset_guid == guid;
  });
}

// The access attribute lives only in the database's records. A question keeps it when its formset
// is parsed instead: after its driver published the formset again, or a changed version of it.
// Question ids are unique within a formset, so they name the question across versions.
std::map<uint16_t, uint32_t> GetStoredAccess(const SetupDatabase& database,
                                             const EFI_GUID& formset) {
  std::map<uint16_t, uint32_t> access;
  for (const DatabasePage& page : database.pages) {
    if (page.record.formset.formset_guid != formset) continue;
    for (const DatabaseControl& stored : page.controls) {
      const ControlRecord& control = stored.record;
      if (control.question_id == 0 || control.type == ControlType::Rule || control.is_check())
        continue;
      if (control.access() != ControlAccess::ByConditions)
        access[control.question_id] = control.flags & kControlAccessMask;
    }
  }
  return access;
}

void RestoreAccess(std::span<const ControlRef> controls,
                   const std::map<uint16_t, uint32_t>& access) {
  for (const ControlRef& control : controls) {
    if (!IsQuestion(control->question)) continue;
    const auto stored = access.find(control->question_id);
    if (stored != access.end())
      control->flags = (control->flags & ~kControlAccessMask) | stored->second;
  }
}

// A form takes the number of a removed page with its id and as many controls, else a new one.
std::vector<PageNumber> NumberForms(PageSet& set, std::span<const ParsedForm> forms) {
  std::vector<PageRecord*> awaiting;
  for (const PageRef& page : set.pages) {
    if (std::exchange(page->awaits_return, false)) awaiting.push_back(page.get());
  }
  std::vector<PageNumber> numbers;
  auto next = static_cast<PageNumber>(set.pages.size());
  for (const ParsedForm& form : forms) {
    const auto slot = std::find_if(awaiting.begin(), awaiting.end(), [&](const PageRecord* page) {
      return page->form_id == form.page.form_id &&
             page->controls.size() == form.page.controls.size();
    });
    if (slot == awaiting.end()) {
      numbers.push_back(next++);
    } else {
      numbers.push_back((*slot)->page_number);
      awaiting.erase(slot);
    }
  }
  return numbers;
}

// In setup, another driver's top-level form hangs under the default parent. Under SendForm the
// forms that were asked for are the top-level pages.
EFI_STATUS PlaceTopLevelForm(Engine& engine, PageRecord& page) {
  const EFI_GUID& guid = page.formset.formset_guid;
  const bool listed = guid != kHealthFormsetGuid && guid != kUnlistedFormsetGuid;
  if (const std::optional<SendFormRequest>& request = engine.values().send_form) {
    if (request->formset ? request->formset != guid : !listed) page.flags |= kPageHidden;
    return EFI_SUCCESS;
  }
  page.flags |= kPageHidden;
  if (listed) {
    page.flags |= kPageUnderDefaultParent;
    page.parent_page = engine.default_parent_page;
  }
  return guid == kHealthFormsetGuid ? EFI_ABORTED : EFI_SUCCESS;
}

EFI_STATUS PlaceForms(Engine& engine, FormsetEntry& entry, ParsedFormset& parsed) {
  PageSet& set = engine.page_set();
  const std::vector<PageNumber> numbers = NumberForms(set, parsed.forms);
  std::map<uint16_t, PageNumber> pages_by_form;
  for (size_t i = 0; i < numbers.size(); ++i)
    pages_by_form[parsed.forms[i].page.form_id] = numbers[i];
  if (!numbers.empty()) set.AddRootLink(entry.handle, numbers.front());

  VariableBinder variables(engine.variables(), entry.handle, parsed.id.formset_guid,
                           parsed.varstores, entry.scratch);
  const bool known = IsKnownFormset(engine.database(), parsed.id.formset_guid);
  const std::map<uint16_t, uint32_t> access =
      GetStoredAccess(engine.database(), parsed.id.formset_guid);
  EFI_STATUS status = EFI_SUCCESS;
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto& [page, parent] = parsed.forms[i];
    page.hii_handle = entry.handle;
    page.formset = parsed.id;
    page.page_number = numbers[i];
    if (parent) {
      page.parent_page = numbers[*parent];
    } else if (!known) {
      page.title_id = GetIfrTitleId(GetFormsetOpcode(*entry.package));
      status = PlaceTopLevelForm(engine, page);
    }
    RestoreAccess(page.controls, access);
    for (const ControlRef& control : page.controls) {
      variables.Bind(*control);
      if (control->type != ControlType::Ref) continue;
      const auto target = pages_by_form.find(GetIfrRefFormId(control->question));
      control->destination_page = target != pages_by_form.end() ? target->second : kRootPage;
    }
    set.StorePage(std::move(page));
  }
  return status;
}

}  // namespace

EFI_STATUS ParseFormset(Engine& engine, FormsetEntry& entry) {
  entry.parsed = true;
  ParsedFormset parsed = TRY(ParseFormsPackage(
      entry.package, [&](StringId id) { return GetHiiString(entry.handle, id).value_or(u""); }));
  if (!IsSetupFormset(GetFormsetOpcode(*entry.package))) return EFI_ABORTED;
  if (engine.page_set().pages.size() + parsed.forms.size() >
      std::numeric_limits<PageNumber>::max()) {
    return EFI_OUT_OF_RESOURCES;
  }
  return PlaceForms(engine, entry, parsed);
}

}  // namespace vorq::engine
