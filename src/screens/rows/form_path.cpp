#include "screens/rows/form_path.h"

#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"
#include "post/post.h"

namespace vorq::screens {
namespace {

// This form belongs to the boot flow that starts on it.
constexpr uint16_t kBootFlowFormId = 1;
constexpr EFI_GUID kBootFlowFormset = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;

// It holds the top-level forms, and is never shown.
constexpr engine::PageNumber kMenuPage = 1;

}  // namespace

engine::PageRef FindPageByFormId(engine::Engine& engine, uint16_t form_id) {
  return FindPageByFormIdAndGuid(engine, form_id, kSetupFormsetGuid);
}

engine::PageRef FindPageByFormIdAndGuid(engine::Engine& engine, uint16_t form_id,
                                        const EFI_GUID& formset) {
  for (const engine::PageRef& page : engine::FormPages(engine)) {
    if (page->hii_handle == nullptr || page->form_id != form_id) continue;
    if (page->formset.formset_guid == formset) return page;
  }
  return nullptr;
}

bool CanBeShown(const post::Post& post, const engine::PageRecord& page) {
  if (page.hii_handle == nullptr || page.form_id == kMenuFormId || page.form_id == kUnshownFormId) {
    return false;
  }
  return page.form_id != kBootFlowFormId || page.formset.formset_guid != kBootFlowFormset ||
         post.boot_flow_start_page != 0;
}

bool HasParentForm(const engine::PageRecord& page) { return page.parent_page > kMenuPage; }

String GetPageTitle(const engine::PageRecord& page) {
  return engine::GetHiiString(page.hii_handle, page.title_id).value_or(u"");
}

String FormPathText(engine::Engine& engine, engine::PageNumber page,
                    std::optional<size_t> favourites_depth) {
  const engine::PageSet& set = engine.page_set();
  engine::PageRef form = engine::GetPageRecord(set, page);
  if (page == engine::kRootPage || !form) return {};
  String below;
  const size_t most_levels = favourites_depth.value_or(engine::FormPages(engine).size());
  for (size_t levels = 0; levels < most_levels && HasParentForm(*form); ++levels) {
    engine::PageRef parent = engine::GetPageRecord(set, form->parent_page);
    if (!parent) break;
    below.insert(0, u"\\" + GetPageTitle(*form));
    form = std::move(parent);
  }
  if (favourites_depth) form = FindPageByFormId(engine, kPinnyFormId);
  return (form ? GetPageTitle(*form) : String()) + below;
}

}  // namespace vorq::screens
