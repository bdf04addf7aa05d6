// The entries of the boot menus: one for each UEFI option, one for each device of a legacy option.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "contracts/post_manager.h"
#include "post/boot/boot_options.h"

namespace vorq::post {

// How entries are numbered: along the option list, or along the cached BootOrder.
enum class MenuOrder : uint8_t { List, BootOrder };
// What "disabled" means: marked so, or missing from the cached order.
enum class DisabledTest : uint8_t { Marked, NotInOrder };

uint16_t CountBootMenuEntries(const BootOptions& options);
// Writes that count to BootNowCount, for the forms.
void PublishBootMenuEntryCount(const BootOptions& options);

// Nothing beyond the last entry. The boot order and the test of it are those of POST's cache.
std::optional<String> GetBootMenuEntryName(Post& post, size_t entry,
                                           MenuOrder order = MenuOrder::List);
bool IsBootMenuEntryDisabled(Post& post, size_t entry, MenuOrder order = MenuOrder::List,
                             DisabledTest test = DisabledTest::Marked);
bool IsBootMenuEntryHidden(const BootOptions& options, size_t entry);
bool IsBootOptionDisabled(engine::VariableCache& cache, const BootOptionEntry& option,
                          DisabledTest test = DisabledTest::Marked);

// Comes before any boot menu: passes the setup gate and reloads the variable cache. Gives the
// entries' names in list order.
Result<std::vector<String>> PrepareBootOverrideList(Post& post);

// The start of a boot popup: forgets an earlier answer and prepares the list, whose names it gives.
std::vector<String> StartBootPopup(Post& post);
// Asks which of the entries to boot with a menu of ShowPostMenu's kind, which ends with "Enter
// Setup" when setup can follow, and notes the answer: the entry to boot, or setup. Escape boots the
// order, as does an answer that the menu could not get.
void AskForBootMenuEntry(Post& post, std::span<const String> names, bool offer_setup,
                         decltype(PostManagerProtocol::ShowPostMenu) show_menu);

// The boot popup where the graphical setup cannot run: the text menu, and then the boot of the
// answer. Setup is not offered.
void ShowTextBootPopup(Post& post);

// Returns only when the launch fails or the image returns. `entry` counts in list order.
EFI_STATUS BootBootMenuEntry(Post& post, size_t entry);

// After the boot popup: boots the chosen entry and then the other enabled ones. Without a choice
// it boots the enabled options in the boot order.
void BootBbsMenuSelection(Post& post);
void MarkBbsPopupAndBoot(Post& post);

}  // namespace vorq::post
