// The page set as the code that builds and changes it sees it.
#pragma once

#include "base/scope.h"
#include "engine/forms/question_index.h"
#include "engine/forms/records.h"
#include "engine/forms/variable_binder.h"
#include "uefi/event.h"

namespace vorq::engine {

class Engine;
class VariableCache;
struct SetupDatabase;

// A package list that has, or had, a formset.
struct FormsetEntry {
  EFI_HII_HANDLE handle = nullptr;
  IfrCode package;  // Null once it was removed.
  PageIdRecord id{};
  bool parsed = false;
  ScratchSpace scratch;

  void SetPackage(IfrCode forms);
};

// Waits for the event group that a control's REFRESH_ID names.
struct RefreshWatch {
  ControlRef control;
  volatile bool signalled = false;
  uefi::Event event;
};

struct PackageNotifyEntry {
  EFI_HII_HANDLE handle;
  EFI_HII_DATABASE_NOTIFY_TYPE type;
};

// A registration with the HII database, undone with the object.
class PackageSubscription : Pinned {
 public:
  ~PackageSubscription();

  // Has new, removed and added forms packages queued in the page set.
  EFI_STATUS Start();

 private:
  const EFI_HII_DATABASE_PROTOCOL* database_ = nullptr;
  std::vector<EFI_HANDLE> registrations_;
};

class PageSet {
 public:
  // The database's pages, without handles or controls. The set sizes and refreshes `cache`.
  PageSet(const SetupDatabase& database, VariableCache& cache);

  FormsetEntry* FindEntry(EFI_HII_HANDLE handle);

  // Stores the page under its number, which is that of a removed page or the next free one.
  void StorePage(PageRecord page);
  // Adds a link to a top-level page to the root page. `ref` holds the link's REF opcode, if any.
  void AddRootLink(EFI_HII_HANDLE handle, PageNumber destination, IfrCode ref = nullptr);
  // Completes a change: sizes the cache's value sets, indexes the questions and resolves the links.
  void Commit();
  void PublishDynamicPageCount(uint64_t count);

  std::vector<PageRef> pages;
  std::vector<FormsetEntry> formsets;
  QuestionIndex questions;
  uint64_t dynamic_page_count = 0;
  size_t root_link_count = 0;
  // Stands before each link of the root page: one record, whatever number of places it takes.
  ControlRef root_spacer = std::make_shared<ControlRecord>();
  std::vector<std::shared_ptr<RefreshWatch>> refresh_watches;

  std::vector<PackageNotifyEntry> package_notifications;  // Oldest first.
  // The package whose pages await its return, and the form that was on the screen, if it had it.
  EFI_HII_HANDLE removed_handle = nullptr;
  std::optional<uint16_t> removed_current_form;
  PackageSubscription subscription;

 private:
  void CreateRefreshEvent(const ControlRef& control);

  VariableCache& cache_;
};

// Parses the entry's package and adds its pages and variables to the engine's page set and variable
// table; pages that await the package's return get their numbers back. EFI_ABORTED for a formset
// that setup does not list.
EFI_STATUS ParseFormset(Engine& engine, FormsetEntry& entry);

// Points a link at its target when that lies in another formset or driver of the set.
void ResolveRefTarget(PageSet& set, const PageRecord& page, ControlRecord& control);

}  // namespace vorq::engine
