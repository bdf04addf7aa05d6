// The boot manager's picture of the Boot#### and Driver#### variables, read once per boot.
#pragma once

#include <optional>

#include "base/instance.h"
#include "post/boot/option_list.h"
#include "uefi/hardware.h"
#include "uefi/variable.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

class Post;

inline constexpr uefi::VariableKey kBootOrder{u"BootOrder"};
inline constexpr uefi::VariableKey kDriverOrder{u"DriverOrder"};
inline constexpr uefi::VariableKey kBootCurrent{u"BootCurrent"};

struct BootOptions : Instance<BootOptions> {
  void RestoreRemoved() {
    boot.RestoreRemoved();
    drivers.RestoreRemoved();
  }

  OptionList boot;
  OptionList drivers;
  // The legacy option whose group the legacy order page shows.
  std::optional<uint16_t> current_bbs_number;
};

// Builds both lists and the boot hot keys, and rewrites the stored orders to hold every option.
// Malformed options are left out.
EFI_STATUS LoadBootOptions(Post& post);
// Both store the order of every option and bring the cache up to date with it.
EFI_STATUS SaveBootOrder(Post& post);
void SaveDriverOrder(Post& post);

// Empty when the variable is missing.
OptionOrder ReadStoredOrder(const uefi::VariableKey& key);
// With the edits made in setup, and placeholders for disabled options.
OptionOrder CachedBootOrder(engine::VariableCache& cache);

// Whether the option exists, is active and, if it is a legacy one, has an enabled device.
bool CanBoot(const BootOptions& options, uint16_t number);

// For a legacy option, the name of the device that boots first.
String GetBootOptionDisplayName(engine::VariableCache& cache, const BootOptionEntry& option);

// The actions of the setup pages; each confirms with a box. A legacy option is never deleted.
EFI_STATUS DeleteBootOption(Post& post, uint16_t number);
void DeleteDriverOption(Post& post, uint16_t number);

// The number in a variable name made of `prefix` and four hexadecimal digits, in either case.
std::optional<uint16_t> ParseOptionNumber(const String& name, StringView prefix);

}  // namespace vorq::post
