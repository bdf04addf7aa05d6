#pragma once

#include <optional>
#include <vector>

#include "base/bytes.h"
#include "base/text.h"
#include "uefi/abi/hii.h"

namespace vorq::engine {

// Whom the engine is calling: BrowserCallback falls back on it when its caller names no variable.
struct CallbackContext {
  EFI_HII_HANDLE hii_handle = nullptr;
  uint32_t variable_index = 0;
};

// What the cache held before an edit.
struct PreviousValue {
  uint32_t variable_index = 0;
  uint16_t offset = 0;
  Bytes bytes;
};

// A string that was added to a package for a callback, and that the next one may use again.
struct SpareString {
  EFI_HII_HANDLE hii_handle = nullptr;
  uint16_t id = 0;
};

// The first three members are set with a ScopedValue, so that nested calls unwind by themselves.
struct CallbackState {
  CallbackContext context;
  bool config_access_busy = false;    // Inside a form owner or the configuration routing.
  bool form_callback_active = false;  // Inside a callback, or a run of them.

  bool discard_requested = false;
  std::optional<PreviousValue> previous_value;
  std::optional<String> previous_string;
  std::vector<SpareString> spare_strings;
};

}  // namespace vorq::engine
