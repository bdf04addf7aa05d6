// The values of all settings, and what has happened to them. Owned by the engine.
#pragma once

#include <optional>
#include <vector>

#include "base/guid.h"
#include "base/instance.h"
#include "engine/values/value_set.h"
#include "engine/variable_cache.h"
#include "uefi/protocol.h"

namespace vorq::engine {

// What a caller of SendForm wants to see in place of the whole setup.
struct SendFormRequest {
  std::vector<void*> handles;  // HII handles, each with a forms package.
  std::optional<EFI_GUID> formset;
};

struct Values : Instance<Values> {
  explicit Values(Engine& engine) : cache(engine, *this) {}

  // A reset is due: the next save tells the platform so (see FindVarstoreF017), and the end of the
  // setup session resets.
  void RequestReset() { reset_needed_ = true; }
  bool reset_needed() const { return reset_needed_; }
  // Discarding edits withdraws a reset that no save has made due.
  void WithdrawUnsavedReset() {
    if (!saved_) reset_needed_ = false;
  }
  // Whether a save has stored values since the edits were last dropped; the screens say so.
  void NoteSaved(bool saved) { saved_ = saved; }

  VariableCache cache;
  ValueSet std_defaults_set;
  ValueSet mfg_defaults_set;
  // The language at setup entry or at the last save, as stored; discarding changes returns to it.
  Bytes defaults_build_language;

  // Present while SendForm runs.
  std::optional<SendFormRequest> send_form;
  // From the first setup entry on.
  uefi::InstalledProtocol setup_services;

 private:
  bool reset_needed_ = false;
  bool saved_ = false;
};

}  // namespace vorq::engine
