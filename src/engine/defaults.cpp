#include "engine/defaults.h"

#include <algorithm>

#include "contracts/default_store.h"
#include "contracts/engine_setup_record.h"
#include "engine/boot_options_source.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/forms/variable_table.h"
#include "engine/hooks.h"
#include "engine/links.h"
#include "engine/values.h"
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

void MergeStoredDefault(VariableTable& variables, VariableIndex index, ByteView store,
                        ValueSet& set) {
  const VariableRecord& record = variables[index];
  const ByteView value = DefaultStoreRead(store, NameOf(record), record.vendor_guid).ValueOr({});
  const size_t kept = index == kVarIndexEngineSetup ? kPasswordBytes : 0;
  if (value.size() > kept) set.Write(index, kept, value.subspan(kept));
}

void MergeDefaultStore(VariableTable& variables, const uefi::VariableKey& key, ValueSet& set) {
  const Result<Bytes> store = uefi::GetVariableCopy(key);
  if (!store) return;
  for (VariableIndex index = 0; index < set.size(); ++index) {
    MergeStoredDefault(variables, index, *store, set);
  }
}

void BuildDefaultsFromStores(Engine& engine) {
  Values& values = engine.values();
  const uint32_t count = engine.variables().size();
  values.std_defaults_set.Resize(count);
  for (VariableIndex index = 0; index < count; ++index) {
    values.std_defaults_set.Replace(index, values.cache.ReadVariableByIndex(index));
  }
  values.mfg_defaults_set = values.std_defaults_set;

  for (const PageRef& page : engine.page_set().pages) {
    if (page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (HasFormDefault(*control)) AddToDefaultsSets(values, *control);
    }
  }
  MergeDefaultStore(engine.variables(), kStdDefaults, values.std_defaults_set);
  MergeDefaultStore(engine.variables(), kMfgDefaults, values.mfg_defaults_set);
}

Bytes ReadDefaultOrder(BootOptionsSource& source, VariableIndex index) {
  const auto read = [](const uefi::VariableKey& key) {
    return uefi::GetVariableCopy(key).ValueOr({});
  };
  if (index == kVarIndexBootOrder) return read(kDefaultBootOrder);
  if (index == kVarIndexDriverOrder) return read(kDefaultDriverOrder);
  const Bytes legacy = read(kDefaultLegacyDevOrder);
  return legacy.empty() ? Bytes() : source.ConvertDefaultLegacyDevOrder(legacy);
}

}  // namespace

EFI_STATUS BuildDefaultsSets(Engine& engine) {
  if (engine.variables().size() == 0) return EFI_NOT_FOUND;
  Values& values = engine.values();
  BuildDefaultsFromStores(engine);
  for (const auto index : {kVarIndexBootOrder, kVarIndexLegacyDevOrder, kVarIndexDriverOrder}) {
    values.std_defaults_set.Replace(index, ReadDefaultOrder(engine.post().boot_options(), index));
    values.mfg_defaults_set.Replace(index, {});
  }
  values.defaults_build_language = values.cache.ReadVariableByIndex(kVarIndexLanguage);
  CallHook(HookId::HookAfterBuildDefaults);
  return EFI_SUCCESS;
}

void ApplyPageDefaults(Engine& engine, const PageRecord& page, VariableIndex first_new) {
  Values& values = engine.values();
  std::vector<VariableIndex> not_stored;
  for (VariableIndex index = first_new; index < engine.variables().size(); ++index) {
    if (IsScratchVariable(engine.variables(), index) ||
        values.cache.ReadVariableByIndex(index).empty()) {
      not_stored.push_back(index);
    }
  }
  for (const ControlRef& control : page.controls) {
    if (!HasFormDefault(*control)) continue;
    AddToDefaultsSets(values, *control);
    const VariableIndex index = control->variable_index;
    if (std::find(not_stored.begin(), not_stored.end(), index) == not_stored.end()) continue;
    values.cache.SeedValue(index, control->var_offset, control->standard_default);
  }
}

void KeepStoredPasswordsAsDefaults(Values& values) {
  const Bytes stored = values.cache.ReadVariableByIndex(kVarIndexEngineSetup);
  if (stored.size() < kPasswordBytes) return;
  for (ValueSet* set : {&values.std_defaults_set, &values.mfg_defaults_set}) {
    set->Write(kVarIndexEngineSetup, 0, ByteView(stored).first(kPasswordBytes));
  }
}

EFI_STATUS LoadPagesAndValues(Engine& engine) {
  TRY(BuildDynamicPages(engine));
  SendFormCallbacks(engine, CallbackKind::FormOpen);
  TRY(BuildDefaultsSets(engine));
  TRY(engine.values().cache.Load(CacheFallback::StdDefaults));
  SendFormCallbacks(engine, CallbackKind::Retrieve);
  return EFI_SUCCESS;
}

EFI_STATUS ReinitializeVariables(Engine& engine) {
  TRY(LoadPagesAndValues(engine));
  Values& values = engine.values();
  if (values.cache.ReadVariableByIndex(kVarIndexEngineSetup).size() >= sizeof(EngineSetupRecord)) {
    return EFI_SUCCESS;
  }
  Bytes record = values.cache.GetCachedVariableCopy(kVarIndexEngineSetup);
  record.resize(sizeof(EngineSetupRecord));
  // A record that cannot be stored must not keep the machine from starting.
  if (Failed(values.cache.WriteVariableByIndex(kVarIndexEngineSetup, record))) return EFI_SUCCESS;
  values.std_defaults_set.Replace(kVarIndexEngineSetup, record);
  values.mfg_defaults_set.Replace(kVarIndexEngineSetup, record);
  return EFI_SUCCESS;
}

}  // namespace vorq::engine
