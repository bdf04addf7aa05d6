// The live pages: the database's, bound to the formsets present, and those parsed from HII.
#pragma once

#include <span>

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {

class Engine;
class PageSet;

// The FormPageTable: every page, by page number. Before the first build these are the database's
// pages, without handles or controls. Package changes append to it between passes of the loop.
std::span<const PageRef> FormPages(Engine& engine);
// Null when the set has no such page.
PageRef GetPageRecord(const PageSet& set, size_t page_number);

// The first page of a package that is present, or about to return, with this form.
std::optional<PageNumber> FindPageByFormsetAndForm(const PageSet& set, const EFI_GUID& formset,
                                                   uint16_t form_id);
// The formset's first page.
std::optional<PageNumber> FindPageByFormset(const PageSet& set, const EFI_GUID& formset);

// Makes a page the child of another, unless that would make it its own ancestor.
void AdoptPage(PageSet& set, PageNumber page, PageNumber parent);

// The question with this id on the page, else on the first page of the same package that has one.
const ControlRecord* FindQuestion(Engine& engine, uint16_t question_id, PageNumber page_number);

struct FormsetTitle {
  uint16_t title_id = 0;
  uint16_t help_id = 0;
};
std::optional<FormsetTitle> GetFormsetTitle(Engine& engine, EFI_HII_HANDLE handle);

// Rebuilds the pages and variables from the database and from the formsets present (those of
// SendForm while it runs), and starts to follow package changes.
EFI_STATUS BuildDynamicPages(Engine& engine);
// Returns to the database's tables.
void ResetPageTables(Engine& engine);
// Makes the platform's main forms top-level pages and hides the ones that only hold them. A member
// of the pages' hook, which hands it nothing: it finds the engine that runs.
void ApplyHiddenForms();

}  // namespace vorq::engine
