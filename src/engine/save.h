// Moves many values at once between the cache and their storage or a set of defaults.
#pragma once

#include <cstdint>

#include "base/status.h"

namespace vorq::engine {

class Engine;
class ValueSet;

// A NO_SUBMIT_IF condition holds: its message has been shown, and nothing was written.
inline constexpr EFI_STATUS kSaveRefused = EFI_ABORTED;

// The whole save, with no question asked first: checks the forms' conditions, tells the platform of
// a due reset, deletes removed options and writes every variable, changed or not. Any error but
// kSaveRefused means that a changed value could not be stored; the others were, and the caller has
// yet to tell the user.
[[nodiscard]] EFI_STATUS SaveChangesNoPrompt(Engine& engine);

// Throws every edit away, the language included.
void LoadPreviousValues(Engine& engine);

// Caches the set's value of every question. The owner of an interactive one is asked first.
void LoadDefaultsFromSet(Engine& engine, const ValueSet& set);
// The member of HookLoadDefaults. A hook member is given no engine, so it finds the running one.
void LoadDefaultsHookDefault(const ValueSet& set);

// Store, or read again from storage, only the questions of a page and of the pages it leads to.
EFI_STATUS SubmitPageTree(Engine& engine, uint16_t page_number);
EFI_STATUS DiscardPageTree(Engine& engine, uint16_t page_number);

}  // namespace vorq::engine
