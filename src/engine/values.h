// The values of all settings, and what has happened to them. Owned by the engine.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "base/guid.h"
#include "base/instance.h"
#include "engine/values/value_set.h"
#include "uefi/protocol.h"

namespace vorq::engine {

// What a caller of SendForm wants to see in place of the whole setup.
struct SendFormRequest {
  std::vector<void*> handles;  // HII handles, each with a forms package.
  std::optional<EFI_GUID> formset;
};

struct Values : Instance<Values> {
  std::array<ValueSet*, 4> Sets() {
    return {&variable_cache, &nvram_snapshot, &std_defaults_set, &mfg_defaults_set};
  }

  // The current values, edits included.
  ValueSet variable_cache;
  // What the cache was filled with. It stands in for a stored value that cannot be read back.
  ValueSet nvram_snapshot;
  ValueSet std_defaults_set;
  ValueSet mfg_defaults_set;
  // The language at setup entry or at the last save, as stored; discarding changes returns to it.
  Bytes defaults_build_language;

  bool values_changed_flag = false;
  bool reset_needed_flag = false;
  bool saved_flag = false;  // Set by the screens.

  // Present while SendForm runs.
  std::optional<SendFormRequest> send_form;
  // From the first setup entry on.
  uefi::InstalledProtocol setup_services;
};

}  // namespace vorq::engine
