// Builds the page set from the setup database and the formsets that are present.
#include <algorithm>
#include <array>

#include "base/byte_writer.h"
#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/setup_database.h"
#include "engine/forms/variable_table.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
#include "engine/variable_cache.h"

namespace vorq::engine {
namespace {

struct FormName {
  EFI_GUID formset;
  uint16_t form_id;
};

// The HiddenFormTable: the tabs of setup, and the forms that only hold others.
constexpr auto kPromotedForms = std::to_array<FormName>({
    {kSetupFormsetGuid, kPinnyFormId},
    {kSetupFormsetGuid, kStartFormId},
    {kSetupFormsetGuid, kTuningFormId},
    {kSetupFormsetGuid, kAdvancedFormId},
    {kSetupFormsetGuid, kMonitorFormId},
    {kSetupFormsetGuid, kBootFormId},
    {kSetupFormsetGuid, kToolsFormId},
    {kSetupFormsetGuid, kExitFormId},
});
constexpr auto kHiddenForms = std::to_array<FormName>({
    {kSetupFormsetGuid, kMenuFormId},
    {kSetupFormsetGuid, kStateFormId},
    {"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid, 0},
});

constexpr size_t kShortRefLength = offsetof(EFI_IFR_REF4, QuestionId);

bool IsListed(std::span<const FormName> forms, const PageRecord& page) {
  return std::any_of(forms.begin(), forms.end(), [&](const FormName& form) {
    return form.form_id == page.form_id && form.formset == page.formset.formset_guid;
  });
}

Bytes MakeRef(StringId prompt, StringId help) {
  const EFI_IFR_REF4 ref{{{EFI_IFR_REF_OP, kShortRefLength}, prompt, help}};
  return ToVector(BytesOf(ref).first(kShortRefLength));
}

Opcode OpcodeAt(const IfrCode& code, uint64_t offset) {
  if (offset == 0 || offset > code->size()) return {};
  return Opcode(ByteView(*code).subspan(offset));
}

class PageSetBuilder {
 public:
  explicit PageSetBuilder(Engine& engine)
      : engine_(engine), set_(engine.page_set()), database_(engine.database()) {}

  void Build() {
    CollectFormsetHandles();
    set_.pages.resize(1);
    taken_pages_.push_back(set_.pages[kRootPage]);
    if (!database_.pages.empty()) BindRootPage(database_.pages.front());
    for (size_t page = 1; page < database_.pages.size(); ++page) TakePage(database_.pages[page]);
    Renumber();

    uint64_t parsed = 0;
    for (FormsetEntry& entry : set_.formsets) {
      if (!entry.parsed && ParseFormset(engine_, entry) == EFI_SUCCESS) ++parsed;
    }
    set_.Commit();
    set_.PublishDynamicPageCount(parsed);
  }

 private:
  void CollectFormsetHandles() {
    const std::optional<SendFormRequest>& request = engine_.values().send_form;
    for (EFI_HII_HANDLE handle : request ? request->handles : ListHiiHandles()) {
      IfrCode package = GetFormsPackage(handle);
      if (!package || set_.FindEntry(handle) != nullptr) continue;
      std::vector<uint16_t>& form_ids = form_ids_.emplace_back();
      for (const Opcode opcode : GetFormsetOpcode(*package).scope()) {
        if (IsForm(opcode)) form_ids.push_back(opcode.Operand<uint16_t>());
      }
      set_.formsets.emplace_back(FormsetEntry{handle}).SetPackage(std::move(package));
    }
  }

  // The formset that holds a database page's form; null when it is absent.
  FormsetEntry* FindFormsetEntry(const PageRecord& page) {
    for (size_t i = 0; i < set_.formsets.size(); ++i) {
      const std::vector<uint16_t>& ids = form_ids_[i];
      if (set_.formsets[i].id == page.formset &&
          std::find(ids.begin(), ids.end(), page.form_id) != ids.end()) {
        return &set_.formsets[i];
      }
    }
    return nullptr;
  }

  bool IsOutdated(const FormsetEntry& entry) const {
    return std::any_of(database_.formsets.begin(), database_.formsets.end(),
                       [&](const DatabaseFormset& formset) {
                         return formset.id == entry.id && formset.package_length &&
                                formset.package_length != entry.package->size();
                       });
  }

  // The root page's links point into a package that no driver publishes: a bare FORM_SET, then one
  // REF for each top-level page whose formset is present.
  void BindRootPage(const DatabasePage& root) {
    const EFI_IFR_FORM_SET formset{.Guid = database_.root_formset_guid};
    ByteWriter package;
    package.Zeros(sizeof(EFI_HII_PACKAGE_HEADER));
    package.Append(BytesOf(formset).first(offsetof(EFI_IFR_FORM_SET, FirstClassGuid)));
    std::map<uint64_t, EFI_HII_HANDLE> ref_owners;
    for (const DatabasePage& page : std::span(database_.pages).subspan(1)) {
      if (page.record.parent_page != kRootPage) continue;
      ++set_.root_link_count;
      const FormsetEntry* entry = FindFormsetEntry(page.record);
      if (entry == nullptr) continue;
      const auto owner = GetFormsetOpcode(*entry->package).As<EFI_IFR_FORM_SET>();
      ref_owners[package.Size()] = entry->handle;
      package.Append(MakeRef(owner.FormSetTitle, owner.Help));
    }

    const auto code = std::make_shared<const Bytes>(package.Take());
    // Links are added before the renumbering, so their spacer is a copy that is translated too.
    if (!root.controls.empty()) set_.root_spacer = Copy(root.controls.front());
    for (const DatabaseControl& stored : root.controls) {
      const ControlRef control = Copy(stored);
      if (!ref_owners.empty()) control->flags &= ~kControlVisible;
      if (const auto owner = ref_owners.find(stored.question_offset); owner != ref_owners.end()) {
        control->hii_handle = owner->second;
        control->code = code;
        control->question = OpcodeAt(code, stored.question_offset);
      }
      set_.pages[kRootPage]->controls.push_back(control);
    }
  }

  void TakePage(const DatabasePage& stored) {
    FormsetEntry* entry = FindFormsetEntry(stored.record);
    if (entry != nullptr && IsOutdated(*entry)) {
      if (!entry->parsed) ParseFormset(engine_, *entry);
      new_numbers_.push_back(
          FindPageByFormsetAndForm(set_, entry->id.formset_guid, stored.record.form_id)
              .value_or(kRootPage));
      return;
    }
    PageRecord page = stored.record;
    const auto number = static_cast<PageNumber>(set_.pages.size());
    page.page_number = number;
    for (const DatabaseControl& control : stored.controls) {
      page.controls.push_back(Copy(control));
      if (entry != nullptr) Bind(*page.controls.back(), control, *entry);
    }
    if (entry != nullptr) {
      entry->parsed = true;
      page.hii_handle = entry->handle;
    }
    if (IsListed(kPromotedForms, page)) {
      set_.AddRootLink(page.hii_handle, number,
                       std::make_shared<const Bytes>(MakeRef(page.title_id, 0)));
    }
    set_.StorePage(std::move(page));
    new_numbers_.push_back(number);
    taken_pages_.push_back(set_.pages.back());
  }

  ControlRef Copy(const DatabaseControl& stored) {
    return taken_controls_.emplace_back(std::make_shared<ControlRecord>(stored.record));
  }

  void Bind(ControlRecord& control, const DatabaseControl& stored, const FormsetEntry& entry) {
    control.code = entry.package;
    control.question = OpcodeAt(entry.package, stored.question_offset);
    if (stored.condition_offset != 0) {
      control.condition = OpcodeAt(entry.package, stored.question_offset + stored.condition_offset);
    }
    if (control.question.op() == EFI_IFR_CHECKBOX_OP) {
      control.type = GetCheckboxControlType(control.question);
    }
    VariableRecord* variable = engine_.variables().Find(control.variable_index);
    if (variable != nullptr && variable->hii_handle == nullptr) variable->hii_handle = entry.handle;
    const bool by_name = variable != nullptr && (variable->flags & kVariableNameValueStore) != 0;
    if (IsQuestion(control.question) && !by_name) {
      control.var_offset = GetIfrVarOffset(control.question);
    }
  }

  // Replacing outdated pages shifts the later ones, so the database's page numbers are translated;
  // a number past its table, as in a damaged database, becomes the root page.
  void Renumber() {
    const auto translate = [&](PageNumber stored) {
      return stored < new_numbers_.size() ? new_numbers_[stored] : kRootPage;
    };
    for (const PageRef& page : taken_pages_) page->parent_page = translate(page->parent_page);
    for (const ControlRef& control : taken_controls_) {
      if (control->destination_page)
        control->destination_page = translate(*control->destination_page);
    }
  }

  Engine& engine_;
  PageSet& set_;
  const SetupDatabase& database_;
  std::vector<std::vector<uint16_t>> form_ids_;        // Of each of the set's formsets.
  std::vector<PageNumber> new_numbers_ = {kRootPage};  // Of each database page.
  std::vector<PageRef> taken_pages_;
  std::vector<ControlRef> taken_controls_;
};

}  // namespace

EFI_STATUS BuildDynamicPages(Engine& engine) {
  ResetPageTables(engine);
  TRY(engine.page_set().subscription.Start());
  PageSetBuilder(engine).Build();
  return EFI_SUCCESS;
}

void ResetPageTables(Engine& engine) {
  engine.ResetTables();
  // The next build may give the indices beyond the database's to other variables.
  engine.values().cache.ResizeValueSets();
}

void ApplyHiddenForms() {
  for (const PageRef& page : Engine::Get().page_set().pages) {
    if (IsListed(kPromotedForms, *page)) page->parent_page = kRootPage;
    if (IsListed(kHiddenForms, *page)) {
      page->flags = (page->flags & ~kPageUnderDefaultParent) | kPageHidden;
    }
  }
}

}  // namespace vorq::engine
