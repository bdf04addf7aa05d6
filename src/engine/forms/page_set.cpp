#include "engine/forms/page_set.h"

#include "engine/engine.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/setup_database.h"
#include "engine/post_boxes.h"
#include "engine/variable_cache.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

constexpr uefi::VariableKey kDynamicPageCount{u"DynamicPageCount",
                                              "B63BF800-F267-4F55-9217-E97FB3B69846"_guid};
constexpr size_t kMostControls = 0xFFFE;
// The root page sets its eighth link apart with a second spacer.
constexpr size_t kLinksBeforeGap = 7;

}  // namespace

void FormsetEntry::SetPackage(IfrCode forms) {
  package = std::move(forms);
  id = package ? ReadFormsetClass(GetFormsetOpcode(*package)) : PageIdRecord{};
  parsed = false;
}

PageSet::PageSet(const SetupDatabase& database, VariableCache& cache) : cache_(cache) {
  for (const DatabasePage& page : database.pages) {
    pages.push_back(std::make_shared<PageRecord>(page.record));
  }
  if (pages.empty()) pages.push_back(std::make_shared<PageRecord>());
}

FormsetEntry* PageSet::FindEntry(EFI_HII_HANDLE handle) {
  for (FormsetEntry& entry : formsets) {
    if (entry.handle == handle) return &entry;
  }
  return nullptr;
}

void PageSet::StorePage(PageRecord page) {
  for (const ControlRef& control : page.controls) {
    control->hii_handle = page.hii_handle;
    control->page_number = page.page_number;
    if (control->Has(kControlRefreshEvent)) CreateRefreshEvent(control);
  }
  if (page.controls.size() >= kMostControls) {
    ShowUnrecoverableError(u"Reached RVX Maximum supported Controls");
  }
  if (page.page_number == pages.size()) pages.push_back(std::make_shared<PageRecord>());
  PageRecord& slot = *pages[page.page_number];
  slot = std::move(page);
}

void PageSet::AddRootLink(EFI_HII_HANDLE handle, PageNumber destination, IfrCode ref) {
  std::vector<ControlRef>& controls = pages[kRootPage]->controls;
  controls.push_back(root_spacer);
  if (root_link_count++ == kLinksBeforeGap) controls.push_back(controls.back());
  ControlRecord link{
      .hii_handle = handle, .type = ControlType::Ref, .destination_page = destination};
  if (ref) link.question = Opcode(*ref);
  link.code = std::move(ref);
  controls.push_back(std::make_shared<ControlRecord>(std::move(link)));
}

void PageSet::Commit() {
  cache_.ResizeValueSets();
  questions = QuestionIndex(pages);
  for (const PageRef& page : pages) {
    for (const ControlRef& control : page->controls) ResolveRefTarget(*this, *page, *control);
  }
}

void PageSet::PublishDynamicPageCount(uint64_t count) {
  dynamic_page_count = count;
  uefi::WriteVariable(kDynamicPageCount, uefi::kVolatile, BytesOf(count));
  cache_.RefreshCachedVariable(kVarIndexDynamicPageCount);
}

// The notification can interrupt an edit, so it only leaves a mark for ProcessRefreshEvents.
void PageSet::CreateRefreshEvent(const ControlRef& control) {
  const Opcode refresh_id = control->question.FindInScope(EFI_IFR_REFRESH_ID_OP);
  if (!refresh_id) return;
  const auto group = refresh_id.Operand<EFI_GUID>();
  auto watch = std::make_shared<RefreshWatch>();
  Result<uefi::Event> event = uefi::Event::Create(
      EVT_NOTIFY_SIGNAL, [marked = watch.get()] { marked->signalled = true; }, TPL_CALLBACK,
      &group);
  if (!event) return;
  watch->control = control;
  watch->event = *std::move(event);
  refresh_watches.push_back(std::move(watch));
}

std::span<const PageRef> FormPages(Engine& engine) { return engine.page_set().pages; }

PageRef GetPageRecord(const PageSet& set, size_t page_number) {
  return page_number < set.pages.size() ? set.pages[page_number] : nullptr;
}

std::optional<PageNumber> FindPageByFormsetAndForm(const PageSet& set, const EFI_GUID& formset,
                                                   uint16_t form_id) {
  for (const PageRef& page : set.pages) {
    if ((page->hii_handle != nullptr || page->awaits_return) && page->form_id == form_id &&
        page->formset.formset_guid == formset) {
      return page->page_number;
    }
  }
  return std::nullopt;
}

std::optional<PageNumber> FindPageByFormset(const PageSet& set, const EFI_GUID& formset) {
  for (const PageRef& page : set.pages) {
    if (page->hii_handle != nullptr && page->formset.formset_guid == formset) {
      return page->page_number;
    }
  }
  return std::nullopt;
}

void AdoptPage(PageSet& set, PageNumber page, PageNumber parent) {
  PageNumber ancestor = parent;
  for (size_t steps = 0; ancestor != kRootPage && steps < set.pages.size(); ++steps) {
    if (ancestor == page) return;
    const PageRef record = GetPageRecord(set, ancestor);
    ancestor = record ? record->parent_page : kRootPage;
  }
  set.pages[page]->parent_page = parent;
}

const ControlRecord* FindQuestion(Engine& engine, uint16_t question_id, PageNumber page_number) {
  const PageSet& set = engine.page_set();
  const PageRef page = GetPageRecord(set, page_number);
  return page ? set.questions.Find(question_id, *page) : nullptr;
}

std::optional<FormsetTitle> GetFormsetTitle(Engine& engine, EFI_HII_HANDLE handle) {
  const FormsetEntry* entry = engine.page_set().FindEntry(handle);
  if (entry == nullptr || !entry->package) return std::nullopt;
  const auto formset = GetFormsetOpcode(*entry->package).As<EFI_IFR_FORM_SET>();
  return FormsetTitle{formset.FormSetTitle, formset.Help};
}

}  // namespace vorq::engine
