#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/forms/variable_table.h"
#include "engine/hooks.h"
#include "engine/values.h"
#include "engine/values/user_defaults_blob.h"
#include "engine/variable_cache.h"

namespace vorq::engine {
namespace {

constexpr VariableIndexSet kLeftOutIndices(kVarIndexUserDefaults, kVarIndexOwnerEntries,
                                           kVarIndexBootOrder, kVarIndexLegacyDevOrder,
                                           kVarIndexBootOptionCount, kVarIndexBootMenuEntryCount);

bool Describes(const UserDefaultsEntry& entry, const VariableRecord& record) {
  return record.vendor_guid == entry.guid && NameOf(record) == entry.name;
}

// The variable may have another index now than when it was saved.
std::optional<VariableIndex> FindTarget(Engine& engine, const UserDefaultsEntry& entry) {
  const VariableRecord* record = engine.variables().Find(entry.index);
  if (record != nullptr && Describes(entry, *record) &&
      engine.values().cache.current()[entry.index].size() == entry.value.size()) {
    return entry.index;
  }
  return engine.variables().FindIf([&entry](const VariableRecord& other) {
    return other.size == entry.value.size() && Describes(entry, other);
  });
}

}  // namespace

EFI_STATUS SaveUserDefaults(Engine& engine) {
  VariableCache& cache = engine.values().cache;
  if (!cache.exists()) return EFI_NOT_READY;
  std::vector<UserDefaultsEntry> entries;
  for (VariableIndex index = 0; index < engine.variables().size(); ++index) {
    const VariableRecord& record = engine.variables()[index];
    // A scratch variable is no setting, and may hold a typed password.
    if (kLeftOutIndices.Contains(index) || (record.flags & kVariableScratch) != 0) continue;
    entries.push_back({index, record.vendor_guid, String(NameOf(record)), cache.current()[index]});
  }
  return cache.WriteVariableByIndex(kVarIndexUserDefaults, BuildUserDefaultsBlob(entries));
}

void LoadUserDefaults(Engine& engine) {
  Values& values = engine.values();
  const Bytes blob = values.cache.GetCachedVariableCopy(kVarIndexUserDefaults);
  if (blob.empty()) return;
  for (const UserDefaultsEntry& entry : ParseUserDefaultsBlob(blob)) {
    const std::optional<VariableIndex> index = FindTarget(engine, entry);
    // What is never written is the state of this boot, such as the access level, not a setting.
    if (!index || (engine.variables()[*index].flags & kVariableNeverWritten) != 0) continue;
    if (values.cache.current()[*index].size() >= entry.value.size()) {
      values.cache.CopyCacheValue(*index, 0, entry.value);
    }
  }
  CallHook(HookId::HookAfterLoadUserDefaults);
  values.RequestReset();
}

}  // namespace vorq::engine
