// The standard and manufacturing defaults, and the user's own.
#pragma once

#include "base/status.h"
#include "engine/variable_index.h"

namespace vorq::engine {

class Engine;
struct PageRecord;
struct Values;

// Each set is the stored values, overridden by the forms' defaults, overridden by the platform's
// default store. No store ever changes the passwords.
EFI_STATUS BuildDefaultsSets(Engine& engine);

// Adds the defaults of a page that appeared late to both sets. The variables from `first_new` on
// that have no stored value also get the standard defaults in the cache.
void ApplyPageDefaults(Engine& engine, const PageRecord& page, VariableIndex first_new);

// Follows a save, so that loading defaults later does not bring back the passwords of setup entry.
void KeepStoredPasswordsAsDefaults(Values& values);

// Stores the cached values as the user's defaults.
EFI_STATUS SaveUserDefaults(Engine& engine);
// Caches the user's defaults, if there are any, and asks for a reset.
void LoadUserDefaults(Engine& engine);

// Builds the pages, the defaults sets and the cache, with the forms' open and retrieve callbacks
// around them, as each entry to setup does.
EFI_STATUS LoadPagesAndValues(Engine& engine);
// For a first start: the same, and stores a whole engine setup record.
EFI_STATUS ReinitializeVariables(Engine& engine);

}  // namespace vorq::engine
