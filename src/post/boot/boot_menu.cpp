#include "post/boot/boot_menu.h"

#include <algorithm>

#include "contracts/boot_platform.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "post/boot/launch.h"
#include "post/boot/main_flow.h"
#include "post/legacy/device_order.h"
#include "post/legacy/priorities.h"
#include "post/post.h"
#include "post/screen/post_screen.h"
#include "post/screen/text_screen.h"
#include "strings/setup.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kBootNowCount{u"BootNowCount",
                                          "052E6EB0-F240-42C5-8309-45874545C6B4"_guid};
constexpr uefi::VariableKey kBbsPopupCalled{u"BbsPopupCalled", kBootMarkerGuid};
constexpr uint32_t kPopupMark = 0x55AA55AA;

struct MenuEntry {
  const BootOptionEntry* option;
  std::optional<size_t> device;  // Of a legacy option.
};

// The cached order, with the disabled options where its placeholders begin.
OptionOrder ResolvedBootOrder(const OptionList& list, const OptionOrder& cached) {
  OptionOrder order = cached;
  auto place = std::ranges::find(order, list.placeholder);
  for (const BootOptionEntry& option : list.entries) {
    if (place == order.end()) break;
    if (std::ranges::count(cached, option.number) == 0) *place++ = option.number;
  }
  order.resize(std::min(order.size(), list.entries.size()));
  return order;
}

void AddEntries(std::vector<MenuEntry>& entries, const BootOptionEntry& option) {
  if (!option.IsLegacy()) entries.push_back({&option, std::nullopt});
  for (size_t k = 0; k < option.devices.size(); ++k) entries.push_back({&option, k});
}

std::vector<MenuEntry> ListedEntries(const OptionList& list) {
  std::vector<MenuEntry> entries;
  for (const BootOptionEntry& option : list.entries) AddEntries(entries, option);
  return entries;
}

// Only the boot order reads the cache.
std::vector<MenuEntry> ListEntries(Post& post, MenuOrder order) {
  const OptionList& list = post.boot_options().boot;
  if (order == MenuOrder::List) return ListedEntries(list);
  std::vector<MenuEntry> entries;
  for (const uint16_t number : ResolvedBootOrder(list, CachedBootOrder(post.cache()))) {
    const BootOptionEntry* option = list.Find(number);
    if (option == nullptr) break;
    AddEntries(entries, *option);
  }
  return entries;
}

std::optional<MenuEntry> FindEntry(const std::vector<MenuEntry>& entries, size_t index) {
  if (index >= entries.size()) return std::nullopt;
  return entries[index];
}

const String& NameOf(const MenuEntry& entry) {
  return entry.device ? entry.option->devices[*entry.device].name : entry.option->description;
}

bool IsBbsDeviceDisabled(engine::VariableCache& cache, const BootOptionEntry& option, size_t device,
                         DisabledTest test) {
  const std::optional<LegacyDevOrderGroup> group = CachedGroupOf(cache, option);
  if (IsBootOptionDisabled(cache, option, test) || !group || device >= group->entries.size()) {
    return true;
  }
  if (test == DisabledTest::NotInOrder) return !group->Contains(option.devices[device].bbs_index);
  return !LegacyDevOrderGroup::IsEnabled(group->entries[device]);
}

void BootInBootOrder(Post& post) {
  const OptionOrder order = ReadStoredOrder(kBootOrder);
  for (std::span rest(order); !rest.empty(); rest = rest.subspan(1)) {
    if (CanBoot(post.boot_options(), rest.front())) BootOptionByNumber(post, rest.front(), rest);
  }
}

}  // namespace

uint16_t CountBootMenuEntries(const BootOptions& options) {
  return static_cast<uint16_t>(ListedEntries(options.boot).size());
}

void PublishBootMenuEntryCount(const BootOptions& options) {
  uefi::WriteVariable(kBootNowCount, uefi::kVolatile, BytesOf(CountBootMenuEntries(options)));
}

std::optional<String> GetBootMenuEntryName(Post& post, size_t entry, MenuOrder order) {
  const std::optional<MenuEntry> found = FindEntry(ListEntries(post, order), entry);
  if (!found) return std::nullopt;
  return NameOf(*found);
}

bool IsBootMenuEntryDisabled(Post& post, size_t entry, MenuOrder order, DisabledTest test) {
  const std::optional<MenuEntry> found = FindEntry(ListEntries(post, order), entry);
  if (!found) return false;
  engine::VariableCache& cache = post.cache();
  return found->device ? IsBbsDeviceDisabled(cache, *found->option, *found->device, test)
                       : IsBootOptionDisabled(cache, *found->option, test);
}

bool IsBootMenuEntryHidden(const BootOptions& options, size_t entry) {
  const std::optional<MenuEntry> found = FindEntry(ListedEntries(options.boot), entry);
  return found && found->option->hidden();
}

bool IsBootOptionDisabled(engine::VariableCache& cache, const BootOptionEntry& option,
                          DisabledTest test) {
  if (test == DisabledTest::Marked) return !option.active();
  return std::ranges::count(CachedBootOrder(cache), option.number) == 0;
}

Result<std::vector<String>> PrepareBootOverrideList(Post& post) {
  RunSetupEntryHooks(post);
  PublishBootMenuEntryCount(post.boot_options());
  TRY(post.cache().Load(engine::CacheFallback::StdDefaults));
  post.text_screen().SetTextGrid(kFullGrid);
  std::vector<String> names;
  for (const MenuEntry& entry : ListedEntries(post.boot_options().boot)) {
    names.push_back(NameOf(entry));
  }
  return names;
}

std::vector<String> StartBootPopup(Post& post) {
  post.enter_setup_requested = false;
  post.selected_boot_menu_entry.reset();
  return PrepareBootOverrideList(post).ValueOr({});
}

void AskForBootMenuEntry(Post& post, std::span<const String> names, bool offer_setup,
                         decltype(PostManagerProtocol::ShowPostMenu) show_menu) {
  std::vector<PostMenuItem> items(names.size());
  for (size_t entry = 0; entry < names.size(); ++entry) {
    const bool listed = !names[entry].empty() && !IsBootMenuEntryDisabled(post, entry);
    // Entries with the same name still need ids of their own: the menu answers by id.
    items[entry].string_id = listed
                                 ? engine::NewStringAllLanguages(engine::kOwnPackage, names[entry])
                                 : PostMenuItem::kUnlistedStringId;
  }
  if (offer_setup) items.push_back({.string_id = strings::kEnterSetup});

  uint16_t choice = 0;
  const EFI_STATUS status =
      show_menu(post.engine().hii().own_handle, strings::kSelectBootDevice, strings::kBootMenuKeys,
                items.data(), static_cast<uint16_t>(items.size()), &choice);
  if (status == EFI_ABORTED) engine::CallHook(engine::HookId::HookBeforeBoot);
  if (Failed(status) || choice >= items.size()) return;
  if (choice == names.size()) {
    post.enter_setup_requested = true;
  } else {
    post.selected_boot_menu_entry = choice;
  }
}

void ShowTextBootPopup(Post& post) {
  const std::vector<String> names = StartBootPopup(post);
  ClearToTextScreen(post);
  AskForBootMenuEntry(post, names, false, post.manager.ShowPostMenu);
  engine::CallHook(engine::HookId::HookBootPopupSelection);
  post.status = PostStatus::Booting;  // The menu is over, and F8 may open it again.
}

EFI_STATUS BootBootMenuEntry(Post& post, size_t entry) {
  engine::CallHook(engine::HookId::HookBeforeBootOption);
  OptionList& list = post.boot_options().boot;
  if (list.entries.empty()) return EFI_NOT_FOUND;
  const std::optional<MenuEntry> found = FindEntry(ListedEntries(list), entry);
  if (!found) return EFI_OUT_OF_RESOURCES;
  if (found->device && Failed(SetBbsBootPriority(list, *found->option, *found->device))) {
    return EFI_UNSUPPORTED;
  }
  const auto marker = uefi::InstalledProtocol::Install(kBootMenuLaunchGuid, nullptr);
  return LaunchBootOption(post, *found->option);
}

void BootBbsMenuSelection(Post& post) {
  if (post.enter_setup_requested) return;
  if (!post.selected_boot_menu_entry) {
    BootInBootOrder(post);
    return;
  }
  const size_t chosen = *post.selected_boot_menu_entry;
  BootBootMenuEntry(post, chosen);
  for (size_t entry = 0; entry < CountBootMenuEntries(post.boot_options()); ++entry) {
    if (entry != chosen && !IsBootMenuEntryDisabled(post, entry)) {
      BootBootMenuEntry(post, entry);
    }
  }
}

void MarkBbsPopupAndBoot(Post& post) {
  uefi::WriteVariable(kBbsPopupCalled, uefi::kVolatile, BytesOf(kPopupMark));
  BootBbsMenuSelection(post);
}

}  // namespace vorq::post
