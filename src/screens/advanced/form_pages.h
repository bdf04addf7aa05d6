// The forms inside Advanced Mode.
#pragma once

#include "engine/forms/records.h"

namespace vorq::screens {

class EngineItem;

// For the engine's pages from `first` up to, but without, `end`.
void BuildFormPages(size_t first, size_t end);
// The page is about to lose its package: what was built for it goes.
void RemoveFormPage(const engine::PageRecord& page);

// Builds the form if need be, and shows it in the form area.
void ShowFormPage(engine::PageNumber page);

// The focus has entered or left the row.
void ShowControlRowHelp(const EngineItem& row, bool focused);

}  // namespace vorq::screens
