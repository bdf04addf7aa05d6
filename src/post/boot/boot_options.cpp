#include "post/boot/boot_options.h"

#include <algorithm>

#include "base/format.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "post/boot/boot_flow.h"
#include "post/boot/boot_menu.h"
#include "post/boot/drive_names.h"
#include "post/keys/hot_keys.h"
#include "post/legacy/device_order.h"
#include "post/post.h"
#include "strings/boot.h"
#include "uefi/collation.h"

namespace vorq::post {
namespace {

// The forms read the numbers of options from these.
constexpr uefi::VariableKey kBootManager{u"BootManager",
                                         "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid};
constexpr uefi::VariableKey kDriverManager{u"DriverManager",
                                           "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid};

uint16_t CountOf(const OptionList& list) { return static_cast<uint16_t>(list.entries.size()); }

Result<BootOptionEntry> ReadOption(const String& variable_name, uint16_t number) {
  BootOptionEntry entry;
  static_cast<LoadOption&>(entry) =
      TRY(ParseLoadOption(TRY(uefi::GetVariableCopy({variable_name}))));
  entry.number = number;
  entry.variable_name = variable_name;
  return entry;
}

// Names that differ only in case share a number. The standard spelling wins, for that is the one
// which operating systems and the save write.
void Add(OptionList& list, BootOptionEntry entry, StringView standard_name) {
  if (BootOptionEntry* twin = list.Find(entry.number); twin == nullptr) {
    list.entries.push_back(std::move(entry));
  } else if (entry.variable_name == standard_name) {
    *twin = std::move(entry);
  }
}

void LoadVariable(Post& post, const String& name) {
  BootOptions& options = post.boot_options();
  if (const std::optional<uint16_t> number = ParseOptionNumber(name, u"Boot")) {
    Result<BootOptionEntry> entry = ReadOption(name, *number);
    if (!entry) return;
    if (const std::optional<String> suffix = GetDeviceNameSuffix(entry->path)) {
      entry->description = String(TrimTrailingBlanks(entry->description)) + *suffix;
    }
    Add(options.boot, *std::move(entry), BootOptionName(*number));
  } else if (const std::optional<uint16_t> driver = ParseOptionNumber(name, u"Driver")) {
    Result<BootOptionEntry> entry = ReadOption(name, *driver);
    if (entry) Add(options.drivers, *std::move(entry), DriverOptionName(*driver));
  } else {
    AddBootHotKey(post.hot_keys(), name);
  }
}

// An error ends the walk over the names early; what it missed would be struck from the orders.
void LoadAllVariables(Post& post) {
  const BootOptions& options = post.boot_options();
  for (const String& name : uefi::ListVariables(EFI_GLOBAL_VARIABLE)) LoadVariable(post, name);
  for (const uint16_t number : ReadStoredOrder(kBootOrder)) {
    if (options.boot.Find(number) == nullptr) LoadVariable(post, BootOptionName(number));
  }
  for (const uint16_t number : ReadStoredOrder(kDriverOrder)) {
    if (options.drivers.Find(number) == nullptr) LoadVariable(post, DriverOptionName(number));
  }
}

EFI_STATUS StoreCompleteOrder(const OptionList& list, const uefi::VariableKey& key) {
  const Result<Bytes> stored = uefi::GetVariableCopy(key);
  if (!stored && stored.Status() != EFI_NOT_FOUND) return stored.Status();
  const OptionOrder order = list.CompleteOrder(ToElements<uint16_t>(stored.ValueOr({})));
  return uefi::WriteVariable(key, uefi::kStoredRuntime, ElementBytes(order));
}

// False when there was nothing to remove.
bool RemoveFromListAndOrder(engine::VariableCache& cache, OptionList& list,
                            engine::VariableIndex order_index, uint16_t number) {
  OptionOrder order = ToElements<uint16_t>(cache.GetCachedVariableCopy(order_index));
  if (order.empty() || list.Find(number) == nullptr) return false;
  list.Remove(number);
  // A disabled option stands in the order as one of the placeholders.
  auto position = std::ranges::find(order, number);
  if (position == order.end()) position = std::ranges::find(order, list.placeholder);
  if (position != order.end()) order.erase(position);
  // Not noted: the order follows the list, and the next save deletes the option's variable.
  cache.SetWholeVariable(order_index, ElementBytes(order), engine::ChangeNote::Quiet);
  return true;
}

// Through the installed table, which holds the graphical box during a session.
void ConfirmDeletion(const PostManagerProtocol& manager, StringId message) {
  uint8_t button = 0;
  manager.ShowPostMessageBox(engine::GetOwnString(strings::kDeletionTitle).c_str(),
                             engine::GetOwnString(message).c_str(), PostBoxType::Ok, &button);
}

}  // namespace

EFI_STATUS LoadBootOptions(Post& post) {
  BootOptions& options = post.boot_options();
  options.boot = {};
  options.drivers = {};
  TRY(uefi::LocateUnicodeCollation());
  post.hot_keys().boot_keys.clear();

  // A boot without setup needs only the option it will start, and must not store that short list.
  const bool first_only = ReadBootFlowVariable() == BootFlow::NoSetup;
  if (!first_only) {
    LoadAllVariables(post);
  } else if (const OptionOrder order = CachedBootOrder(post.cache()); !order.empty()) {
    LoadVariable(post, BootOptionName(order.front()));
  }
  options.boot.ChoosePlaceholder();
  options.drivers.ChoosePlaceholder();
  if (!first_only) {
    SaveBootOrder(post);
    SaveDriverOrder(post);
  }
  return EFI_SUCCESS;
}

EFI_STATUS SaveBootOrder(Post& post) {
  OptionList& list = post.boot_options().boot;
  const EFI_STATUS status = StoreCompleteOrder(list, kBootOrder);
  RebuildLegacyDevOrder(list, post.hardware());
  post.cache().RefreshCachedVariable(engine::kVarIndexBootOrder);
  post.cache().RefreshCachedVariable(engine::kVarIndexLegacyDevOrder);
  uefi::WriteVariable(kBootManager, uefi::kVolatile, BytesOf(CountOf(list)));
  PublishBootMenuEntryCount(post.boot_options());
  return status;
}

void SaveDriverOrder(Post& post) {
  const OptionList& list = post.boot_options().drivers;
  StoreCompleteOrder(list, kDriverOrder);
  uefi::WriteVariable(kDriverManager, uefi::kVolatile, BytesOf(CountOf(list)));
  post.cache().RefreshCachedVariable(engine::kVarIndexDriverOrder);
}

OptionOrder ReadStoredOrder(const uefi::VariableKey& key) {
  return ToElements<uint16_t>(uefi::GetVariableCopy(key).ValueOr({}));
}

OptionOrder CachedBootOrder(engine::VariableCache& cache) {
  return ToElements<uint16_t>(cache.GetVariableByIndex(engine::kVarIndexBootOrder));
}

bool CanBoot(const BootOptions& options, uint16_t number) {
  const BootOptionEntry* option = options.boot.Find(number);
  if (option == nullptr || !option->active()) return false;
  if (!option->IsLegacy()) return true;
  const std::optional<LegacyDevOrderGroup> group = StoredGroupOf(*option);
  return group && !group->entries.empty() && LegacyDevOrderGroup::IsEnabled(group->entries.front());
}

String GetBootOptionDisplayName(engine::VariableCache& cache, const BootOptionEntry& option) {
  if (!option.IsLegacy()) return option.description;
  return GetBbsGroupName(cache, option).value_or(option.description);
}

EFI_STATUS DeleteBootOption(Post& post, uint16_t number) {
  const PostManagerProtocol* manager = TRY(uefi::LocateProtocol<PostManagerProtocol>());
  engine::VariableCache& cache = post.cache();
  BootOptions& options = post.boot_options();
  OptionList& list = options.boot;
  const BootOptionEntry* option = list.Find(number);
  if (option == nullptr || option->IsLegacy()) return EFI_SUCCESS;
  if (!RemoveFromListAndOrder(cache, list, engine::kVarIndexBootOrder, number)) return EFI_SUCCESS;
  cache.SetVariableValue(engine::kVarIndexBootOptionCount, 0, BytesOf(CountOf(list)));
  TRY(cache.SetVariableValue(engine::kVarIndexBootMenuEntryCount, 0,
                             BytesOf(CountBootMenuEntries(options))));
  ConfirmDeletion(*manager, strings::kBootOptionDeleted);
  return EFI_SUCCESS;
}

void DeleteDriverOption(Post& post, uint16_t number) {
  const auto* manager = uefi::FindProtocol<PostManagerProtocol>();
  engine::VariableCache& cache = post.cache();
  OptionList& list = post.boot_options().drivers;
  if (manager == nullptr ||
      !RemoveFromListAndOrder(cache, list, engine::kVarIndexDriverOrder, number)) {
    return;
  }
  const EFI_STATUS status =
      cache.SetVariableValue(engine::kVarIndexDriverOptionCount, 0, BytesOf(CountOf(list)));
  if (Succeeded(status)) ConfirmDeletion(*manager, strings::kDriverOptionDeleted);
}

std::optional<uint16_t> ParseOptionNumber(const String& name, StringView prefix) {
  constexpr size_t kDigitCount = 4;
  constexpr unsigned kHexadecimal = 16;
  if (name.size() != prefix.size() + kDigitCount) return std::nullopt;
  const auto collation = uefi::LocateUnicodeCollation();
  const String pattern = Format(u"%s[0-9a-f][0-9a-f][0-9a-f][0-9a-f]", prefix);
  if (!collation || !(*collation)->MetaiMatch(*collation, name.c_str(), pattern.c_str())) {
    return std::nullopt;
  }
  return ParseUnsigned(StringView(name).substr(prefix.size()), kHexadecimal);
}

}  // namespace vorq::post
