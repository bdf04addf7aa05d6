#include "engine/forms/package_changes.h"

#include <algorithm>

#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/variable_table.h"
#include "engine/links.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

// What a run of notifications about one package list comes to.
struct PackageChange {
  EFI_HII_HANDLE handle;
  bool is_new = false;
  bool removed = false;
};

// Runs inside the HII database, possibly within a form owner's callback, so it only queues.
EFI_STATUS OnFormsPackageNotify(uint8_t /*package_type*/, const EFI_GUID* /*package_guid*/,
                                const EFI_HII_PACKAGE_HEADER* /*package*/, EFI_HII_HANDLE handle,
                                EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const uefi::ScopedTpl lock(std::max(uefi::CurrentTpl(), TPL_NOTIFY));
  Engine::Get().page_set().package_notifications.push_back({handle, type});
  return EFI_SUCCESS;
}

std::vector<PackageNotifyEntry> TakeNotifications(PageSet& set) {
  const uefi::ScopedTpl lock(TPL_NOTIFY);
  return std::exchange(set.package_notifications, {});
}

std::vector<PackageChange> CoalescePackageNotifications(std::span<const PackageNotifyEntry> queue) {
  std::vector<PackageChange> changes;
  for (const PackageNotifyEntry& entry : queue) {
    auto change = std::find_if(changes.begin(), changes.end(), [&](const PackageChange& known) {
      return known.handle == entry.handle;
    });
    if (change == changes.end()) change = changes.insert(change, {entry.handle});
    change->is_new |= entry.type == EFI_HII_DATABASE_NOTIFY_NEW_PACK;
    change->removed = entry.type == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
  }
  return changes;
}

// Shows the form again whose package was removed from under it, or else the default parent.
void ReturnToRemovedForm(Engine& engine, EFI_HII_HANDLE handle) {
  PageSet& set = engine.page_set();
  const std::optional<uint16_t> form_id = std::exchange(set.removed_current_form, std::nullopt);
  if (!form_id || engine.screens == nullptr) return;
  const auto found = std::find_if(set.pages.begin(), set.pages.end(), [&](const PageRef& page) {
    return page->hii_handle == handle && page->form_id == form_id;
  });
  engine.screens->ShowFormPage(found != set.pages.end() ? (*found)->page_number
                                                        : engine.default_parent_page);
}

void RefreshAfterPageSetChange(Engine& engine, EFI_HII_HANDLE handle, VariableIndex first_new) {
  engine.values().cache.LoadNewVariables(first_new);
  std::vector<PageRef> pages = engine.page_set().pages;
  std::erase_if(pages, [&](const PageRef& page) { return page->hii_handle != handle; });
  // Building a row reads values, so every default is in place first.
  for (const PageRef& page : pages) ApplyPageDefaults(engine, *page, first_new);
  for (const PageRef& page : pages) {
    if (engine.screens != nullptr) engine.screens->BuildFormPage(page->page_number);
  }
}

void RemoveDynamicPageSet(Engine& engine, FormsetEntry& entry) {
  PageSet& set = engine.page_set();
  std::erase_if(set.refresh_watches,
                [&](const auto& watch) { return watch->control->hii_handle == entry.handle; });
  for (const PageRef& page : set.pages) {
    for (const ControlRef& control : page->controls) {
      if (control->hii_handle == entry.handle) control->hii_handle = nullptr;
    }
    if (page->hii_handle != entry.handle) continue;
    if (engine.screens != nullptr) engine.screens->OnFormPageRemoved(*page);
    if (page->page_number == engine.current_page_number) set.removed_current_form = page->form_id;
    page->hii_handle = nullptr;
    page->awaits_return = true;
  }
  entry.SetPackage(nullptr);
  set.removed_handle = entry.handle;
  set.questions = QuestionIndex(set.pages);
  set.PublishDynamicPageCount(std::max<uint64_t>(set.dynamic_page_count, 1) - 1);
}

void AddDynamicPageSet(Engine& engine, EFI_HII_HANDLE handle, IfrCode package) {
  PageSet& set = engine.page_set();
  if (set.removed_handle != handle) ResetRemovedPages(engine);
  set.removed_handle = nullptr;
  FormsetEntry* entry = set.FindEntry(handle);
  if (entry == nullptr) entry = &set.formsets.emplace_back(FormsetEntry{handle});
  entry->SetPackage(std::move(package));

  const VariableIndex first_new = engine.variables().size();
  const EFI_STATUS status = ParseFormset(engine, *entry);
  for (const PageRef& page : set.pages) page->awaits_return = false;
  set.Commit();
  set.PublishDynamicPageCount(set.dynamic_page_count + (status == EFI_SUCCESS ? 1 : 0));
  RefreshAfterPageSetChange(engine, handle, first_new);
  ReturnToRemovedForm(engine, handle);
}

void Apply(Engine& engine, const PackageChange& change) {
  FormsetEntry* entry = engine.page_set().FindEntry(change.handle);
  if (entry == nullptr && !change.is_new) return;
  if (entry != nullptr && entry->package) {
    ResetRemovedPages(engine);
    RemoveDynamicPageSet(engine, *entry);
  }
  if (change.removed) return;
  if (IfrCode package = GetFormsPackage(change.handle)) {
    AddDynamicPageSet(engine, change.handle, std::move(package));
  } else {
    ResetRemovedPages(engine);
  }
}

}  // namespace

PackageSubscription::~PackageSubscription() {
  for (EFI_HANDLE registration : registrations_) {
    database_->UnregisterPackageNotify(database_, registration);
  }
}

EFI_STATUS PackageSubscription::Start() {
  database_ = TRY(uefi::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>());
  for (const EFI_HII_DATABASE_NOTIFY_TYPE type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
        EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE registration = nullptr;
    TRY(database_->RegisterPackageNotify(database_, EFI_HII_PACKAGE_FORMS, nullptr,
                                         OnFormsPackageNotify, type, &registration));
    registrations_.push_back(registration);
  }
  return EFI_SUCCESS;
}

void ProcessPackageNotifications(Engine& engine) {
  for (const PackageChange& change :
       CoalescePackageNotifications(TakeNotifications(engine.page_set()))) {
    Apply(engine, change);
  }
}

void DiscardPackageNotifications(Engine& engine) { TakeNotifications(engine.page_set()); }

void ResetRemovedPages(Engine& engine) {
  PageSet& set = engine.page_set();
  EFI_HII_HANDLE handle = std::exchange(set.removed_handle, nullptr);
  if (handle == nullptr) return;
  for (const PageRef& page : set.pages) page->awaits_return = false;
  // A driver that is connected again publishes its stores under a new handle, and takes them over.
  for (VariableRecord& record : engine.variables().records()) {
    if (record.hii_handle == handle) record.hii_handle = nullptr;
  }
  ReturnToRemovedForm(engine, handle);
}

bool ProcessRefreshEvents(Engine& engine) {
  std::vector<ControlRef> marked;
  for (const auto& watch : engine.page_set().refresh_watches) {
    if (!watch->signalled) continue;
    watch->signalled = false;
    marked.push_back(watch->control);
  }
  for (const ControlRef& control : marked) {
    RefreshControlValue(engine, *control);
    if (!control->interactive()) continue;
    SavePreviousValue(engine, control.get());
    RunControlCallback(engine, *control, CallbackKind::Change);
  }
  return !marked.empty();
}

}  // namespace vorq::engine
