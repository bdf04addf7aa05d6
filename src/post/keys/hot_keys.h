// The keys that act during POST: setup, the boot menu, the logo, and those bound to boot options.
#pragma once

#include <optional>
#include <vector>

#include "contracts/load_option.h"

namespace vorq::post {

class Post;

struct HotKeys {
  std::vector<KeyOption> boot_keys;
  // The option of the last bound key that was pressed.
  std::optional<uint16_t> chosen_option;
  bool boot_menu_announced = false;
};

// Announces that key options are supported, and reads them.
void LoadBootHotKeys(HotKeys& hot_keys);
// Takes the variable if it is a Key#### whose boot option has not changed since it was bound.
void AddBootHotKey(HotKeys& hot_keys, const String& variable_name);

// Turns a waiting key into a request. Runs from timers as well as from the boot wait.
void PollPostKeys(Post& post);

}  // namespace vorq::post
