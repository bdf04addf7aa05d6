// The keys that act during POST: setup, the boot menu, the logo, and those bound to boot options.
#pragma once

#include <optional>
#include <vector>

#include "base/instance.h"
#include "contracts/load_option.h"

namespace vorq::post {

struct HotKeys : Instance<HotKeys> {
  std::vector<KeyOption> boot_keys;
  // The option of the last bound key that was pressed.
  std::optional<uint16_t> chosen_option;
  bool boot_menu_announced = false;
};

// Announces that key options are supported, and reads them.
void LoadBootHotKeys();
// Takes the variable if it is a Key#### whose boot option has not changed since it was bound.
void AddBootHotKey(const String& variable_name);

// Whether setup or a boot flow has been asked for; no further key is taken then.
bool HasPendingRequest();

// Turns a waiting key into a request. Runs from timers as well as from the boot wait.
void PollPostKeys();

}  // namespace vorq::post
