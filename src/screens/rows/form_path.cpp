#include "screens/rows/form_path.h"

#include "contracts/setup_variable.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"

namespace vorq::screens {
namespace {

// It holds the top-level forms, and is never shown.
constexpr engine::PageNumber kMenuPage = 1;

}  // namespace

engine::PageRef FindPageByFormId(uint16_t form_id) {
  return FindPageByFormIdAndGuid(form_id, kSetupFormsetGuid);
}

engine::PageRef FindPageByFormIdAndGuid(uint16_t form_id, const EFI_GUID& formset) {
  for (const engine::PageRef& page : engine::FormPages()) {
    if (page->hii_handle == nullptr || page->form_id != form_id) continue;
    if (page->formset.formset_guid == formset) return page;
  }
  return nullptr;
}

bool HasParentForm(const engine::PageRecord& page) { return page.parent_page > kMenuPage; }

String GetPageTitle(const engine::PageRecord& page) {
  return engine::GetHiiString(page.hii_handle, page.title_id).value_or(u"");
}

String FormPathText(engine::PageNumber page, std::optional<size_t> favourites_depth) {
  engine::PageRef form = engine::GetPageRecord(page);
  if (page == engine::kRootPage || !form) return {};
  String below;
  const size_t most_levels = favourites_depth.value_or(engine::FormPages().size());
  for (size_t levels = 0; levels < most_levels && HasParentForm(*form); ++levels) {
    engine::PageRef parent = engine::GetPageRecord(form->parent_page);
    if (!parent) break;
    below.insert(0, u"\\" + GetPageTitle(*form));
    form = std::move(parent);
  }
  if (favourites_depth) form = FindPageByFormId(kPinnyFormId);
  return (form ? GetPageTitle(*form) : String()) + below;
}

}  // namespace vorq::screens
