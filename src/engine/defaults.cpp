#include "engine/defaults.h"

#include <algorithm>

#include "contracts/default_store.h"
#include "contracts/engine_setup_record.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/page_set.h"
#include "engine/forms/variable_table.h"
#include "engine/hooks.h"
#include "engine/values.h"
#include "engine/values/orders.h"
#include "engine/values/storage.h"
#include "engine/variable_cache.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

// What their questions hold is not what these variables hold.
constexpr VariableIndexSet kWithoutFormDefaults(kVarIndexLanguage, kVarIndexBootOrder,
                                                kVarIndexLegacyDevOrder, kVarIndexDriverOrder);
constexpr uint16_t kNoVarOffset = 0xFFFF;
constexpr size_t kPasswordBytes = offsetof(EngineSetupRecord, logo_mode);

bool HasFormDefault(const ControlRecord& control) {
  return !kWithoutFormDefaults.Contains(control.variable_index) && control.ValueWidth() != 0 &&
         control.question && control.var_offset != kNoVarOffset;
}

void AddToDefaultsSets(Values& values, const ControlRecord& control) {
  const VariableIndex index = control.variable_index;
  values.mfg_defaults_set.Write(index, control.var_offset, control.manufacturing_default);
  values.std_defaults_set.Write(index, control.var_offset, control.standard_default);
}

void MergeStoredDefault(VariableIndex index, ByteView store, ValueSet& set) {
  const VariableRecord& record = *FindVariableRecord(index);
  const ByteView value = DefaultStoreRead(store, NameOf(record), record.vendor_guid).ValueOr({});
  const size_t kept = index == kVarIndexEngineSetup ? kPasswordBytes : 0;
  if (value.size() > kept) set.Write(index, kept, value.subspan(kept));
}

void MergeDefaultStore(const uefi::VariableKey& key, ValueSet& set) {
  const Result<Bytes> store = uefi::GetVariableCopy(key);
  if (!store) return;
  for (VariableIndex index = 0; index < set.size(); ++index) MergeStoredDefault(index, *store, set);
}

void BuildDefaultsFromStores(Values& values) {
  values.std_defaults_set.Resize(VariableCount());
  for (VariableIndex index = 0; index < VariableCount(); ++index) {
    values.std_defaults_set.Replace(index, values.cache.ReadVariableByIndex(index));
  }
  values.mfg_defaults_set = values.std_defaults_set;

  for (const PageRef& page : FormPages()) {
    if (page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (HasFormDefault(*control)) AddToDefaultsSets(values, *control);
    }
  }
  MergeDefaultStore(kStdDefaults, values.std_defaults_set);
  MergeDefaultStore(kMfgDefaults, values.mfg_defaults_set);
}

Bytes ReadDefaultOrder(VariableIndex index) {
  const auto read = [](const uefi::VariableKey& key) {
    return uefi::GetVariableCopy(key).ValueOr({});
  };
  if (index == kVarIndexBootOrder) return read(kDefaultBootOrder);
  if (index == kVarIndexDriverOrder) return read(kDefaultDriverOrder);
  const Bytes legacy = read(kDefaultLegacyDevOrder);
  return legacy.empty() ? Bytes() : GetBootOptions().ConvertDefaultLegacyDevOrder(legacy);
}

}  // namespace

EFI_STATUS BuildDefaultsSets() {
  if (VariableCount() == 0) return EFI_NOT_FOUND;
  Values& values = Values::Get();
  BuildDefaultsFromStores(values);
  for (const auto index : {kVarIndexBootOrder, kVarIndexLegacyDevOrder, kVarIndexDriverOrder}) {
    values.std_defaults_set.Replace(index, ReadDefaultOrder(index));
    values.mfg_defaults_set.Replace(index, {});
  }
  values.defaults_build_language = values.cache.ReadVariableByIndex(kVarIndexLanguage);
  CallHook(HookId::HookAfterBuildDefaults);
  return EFI_SUCCESS;
}

void ApplyPageDefaults(Values& values, const PageRecord& page, VariableIndex first_new) {
  std::vector<VariableIndex> not_stored;
  for (VariableIndex index = first_new; index < VariableCount(); ++index) {
    if (IsScratchVariable(index) || values.cache.ReadVariableByIndex(index).empty())
      not_stored.push_back(index);
  }
  for (const ControlRef& control : page.controls) {
    if (!HasFormDefault(*control)) continue;
    AddToDefaultsSets(values, *control);
    const VariableIndex index = control->variable_index;
    if (std::find(not_stored.begin(), not_stored.end(), index) == not_stored.end()) continue;
    values.cache.SeedValue(index, control->var_offset, control->standard_default);
  }
}

void KeepStoredPasswordsAsDefaults() {
  Values& values = Values::Get();
  const Bytes stored = values.cache.ReadVariableByIndex(kVarIndexEngineSetup);
  if (stored.size() < kPasswordBytes) return;
  for (ValueSet* set : {&values.std_defaults_set, &values.mfg_defaults_set}) {
    set->Write(kVarIndexEngineSetup, 0, ByteView(stored).first(kPasswordBytes));
  }
}

EFI_STATUS ReinitializeVariables() {
  TRY(BuildDynamicPages());
  SendFormCallbacks(CallbackKind::FormOpen);
  TRY(BuildDefaultsSets());
  Values& values = Values::Get();
  VariableCache& cache = values.cache;
  TRY(cache.Load(CacheFallback::StdDefaults));
  SendFormCallbacks(CallbackKind::Retrieve);

  if (cache.ReadVariableByIndex(kVarIndexEngineSetup).size() >= sizeof(EngineSetupRecord)) {
    return EFI_SUCCESS;
  }
  Bytes record = cache.GetCachedVariableCopy(kVarIndexEngineSetup);
  record.resize(sizeof(EngineSetupRecord));
  // A record that cannot be stored must not keep the machine from starting.
  if (Failed(cache.WriteVariableByIndex(kVarIndexEngineSetup, record))) return EFI_SUCCESS;
  values.std_defaults_set.Replace(kVarIndexEngineSetup, record);
  values.mfg_defaults_set.Replace(kVarIndexEngineSetup, record);
  return EFI_SUCCESS;
}

}  // namespace vorq::engine
