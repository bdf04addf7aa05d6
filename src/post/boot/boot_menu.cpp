#include "post/boot/boot_menu.h"

#include <algorithm>

#include "contracts/boot_platform.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "post/boot/launch.h"
#include "post/boot/main_flow.h"
#include "post/legacy/device_order.h"
#include "post/legacy/priorities.h"
#include "post/post.h"
#include "post/screen/text_screen.h"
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
OptionOrder ResolvedBootOrder() {
  const OptionList& list = BootOptions::Get().boot;
  const OptionOrder cached = CachedBootOrder();
  OptionOrder order = cached;
  auto place = std::ranges::find(order, list.placeholder);
  for (const BootOptionEntry& option : list.entries) {
    if (place == order.end()) break;
    if (std::ranges::count(cached, option.number) == 0) *place++ = option.number;
  }
  order.resize(std::min(order.size(), list.entries.size()));
  return order;
}

std::vector<MenuEntry> ListEntries(MenuOrder order) {
  std::vector<MenuEntry> entries;
  const auto add = [&entries](const BootOptionEntry& option) {
    if (!option.IsLegacy()) entries.push_back({&option, std::nullopt});
    for (size_t k = 0; k < option.devices.size(); ++k) entries.push_back({&option, k});
  };
  if (order == MenuOrder::List) {
    std::ranges::for_each(BootOptions::Get().boot.entries, add);
    return entries;
  }
  for (const uint16_t number : ResolvedBootOrder()) {
    const BootOptionEntry* option = BootOptions::Get().boot.Find(number);
    if (option == nullptr) break;
    add(*option);
  }
  return entries;
}

std::optional<MenuEntry> FindEntry(size_t index, MenuOrder order) {
  const std::vector<MenuEntry> entries = ListEntries(order);
  if (index >= entries.size()) return std::nullopt;
  return entries[index];
}

const String& NameOf(const MenuEntry& entry) {
  return entry.device ? entry.option->devices[*entry.device].name : entry.option->description;
}

bool IsBbsDeviceDisabled(const BootOptionEntry& option, size_t device, DisabledTest test) {
  const std::optional<LegacyDevOrderGroup> group = CachedGroupOf(option);
  if (IsBootOptionDisabled(option, test) || !group || device >= group->entries.size()) return true;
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

uint16_t CountBootMenuEntries() {
  return static_cast<uint16_t>(ListEntries(MenuOrder::List).size());
}

void PublishBootMenuEntryCount() {
  uefi::WriteVariable(kBootNowCount, uefi::kVolatile, BytesOf(CountBootMenuEntries()));
}

std::optional<String> GetBootMenuEntryName(size_t entry, MenuOrder order) {
  const std::optional<MenuEntry> found = FindEntry(entry, order);
  if (!found) return std::nullopt;
  return NameOf(*found);
}

bool IsBootMenuEntryDisabled(size_t entry, MenuOrder order, DisabledTest test) {
  const std::optional<MenuEntry> found = FindEntry(entry, order);
  if (!found) return false;
  return found->device ? IsBbsDeviceDisabled(*found->option, *found->device, test)
                       : IsBootOptionDisabled(*found->option, test);
}

bool IsBootMenuEntryHidden(size_t entry) {
  const std::optional<MenuEntry> found = FindEntry(entry, MenuOrder::List);
  return found && found->option->hidden();
}

bool IsBootOptionDisabled(const BootOptionEntry& option, DisabledTest test) {
  if (test == DisabledTest::Marked) return !option.active();
  return std::ranges::count(CachedBootOrder(), option.number) == 0;
}

Result<std::vector<String>> PrepareBootOverrideList() {
  Post& post = Post::Get();
  RunSetupEntryHooks(post);
  PublishBootMenuEntryCount();
  TRY(engine::LoadVariableCache(engine::CacheFallback::StdDefaults));
  post.text_screen().SetTextGrid(kFullGrid);
  std::vector<String> names;
  for (const MenuEntry& entry : ListEntries(MenuOrder::List)) names.push_back(NameOf(entry));
  return names;
}

EFI_STATUS BootBootMenuEntry(Post& post, size_t entry) {
  engine::CallHook(engine::HookId::HookBeforeBootOption);
  if (post.boot_options().boot.entries.empty()) return EFI_NOT_FOUND;
  const std::optional<MenuEntry> found = FindEntry(entry, MenuOrder::List);
  if (!found) return EFI_OUT_OF_RESOURCES;
  if (found->device &&
      Failed(SetBbsBootPriority(post.boot_options().boot, *found->option, *found->device))) {
    return EFI_UNSUPPORTED;
  }
  const auto marker = uefi::InstalledProtocol::Install(kBootMenuLaunchGuid, nullptr);
  return LaunchBootOption(post, *found->option);
}

EFI_STATUS BootBootMenuEntry(size_t entry) { return BootBootMenuEntry(Post::Get(), entry); }

void BootBbsMenuSelection(Post& post) {
  if (post.enter_setup_requested) return;
  if (!post.selected_boot_menu_entry) {
    BootInBootOrder(post);
    return;
  }
  const size_t chosen = *post.selected_boot_menu_entry;
  BootBootMenuEntry(post, chosen);
  for (size_t entry = 0; entry < CountBootMenuEntries(); ++entry) {
    if (entry != chosen && !IsBootMenuEntryDisabled(entry)) BootBootMenuEntry(post, entry);
  }
}

void MarkBbsPopupAndBoot(Post& post) {
  uefi::WriteVariable(kBbsPopupCalled, uefi::kVolatile, BytesOf(kPopupMark));
  BootBbsMenuSelection(post);
}

}  // namespace vorq::post
