#include "engine/save.h"

#include <algorithm>

#include "base/scope.h"
#include "contracts/setup_services.h"
#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/hooks.h"
#include "engine/links.h"
#include "engine/values.h"
#include "engine/values/order_save.h"
#include "engine/values/orders.h"
#include "engine/values/storage.h"
#include "engine/variable_cache.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

constexpr VariableIndexSet kUntouchedByDefaults(kVarIndexLanguage, kVarIndexUserDefaults,
                                                kVarIndexHddSecurity, kVarIndexDeleteBootOption,
                                                kVarIndexAddBootOption, kVarIndexBootOptionScratch,
                                                kVarIndexLegacyGroupDeviceCount,
                                                kVarIndexAddDriverOption,
                                                kVarIndexDeleteDriverOption);

bool DiffersFromStored(VariableCache& cache, VariableIndex index, ByteView value) {
  const Bytes stored = cache.ReadVariableByIndex(index);
  return !SameBytes(value, stored.empty() ? cache.LoadedValue(index) : stored);
}

// Many owners refuse every write of a store that is only shown; that loses nothing. Some keep a
// refused value and hand it back when asked, so an edit since the cache was loaded is lost whatever
// storage answers.
EFI_STATUS SaveVariable(VariableCache& cache, BootOptionsSource& source, VariableIndex index) {
  if (const std::optional<OptionList> list = OptionListOf(index)) {
    return SaveOptionOrder(cache, source, *list);
  }
  if (index == kVarIndexLegacyDevOrder) return SaveLegacyDevOrder(cache, source);
  const Bytes value = cache.GetCachedVariableCopy(index);
  if (value.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = cache.WriteVariableByIndex(index, value);
  const bool lost =
      !SameBytes(value, cache.LoadedValue(index)) || DiffersFromStored(cache, index, value);
  return Failed(status) && lost ? status : EFI_SUCCESS;
}

void UpdateLegacyDeviceCount(VariableCache& cache, BootOptionsSource& source) {
  if (const std::optional<LegacyOptionState> option = source.CurrentBbsBootOption()) {
    cache.SetVariableNumber(kVarIndexLegacyGroupDeviceCount, 0, sizeof(uint16_t),
                            option->bbs_indices.size());
  }
}

// Defaults are loaded, not edited: no change is noted.
void LoadDefaultOrder(Engine& engine, VariableIndex index, ByteView defaults) {
  VariableCache& cache = engine.values().cache;
  BootOptionsSource& source = engine.post().boot_options();
  if (const std::optional<OptionList> list = OptionListOf(index)) {
    const Order order = FitOrderToOptions(ToElements<uint16_t>(defaults), source.Options(*list),
                                          source.PlaceholderNumber(*list));
    if (!order.empty()) cache.SetWholeVariable(index, ElementBytes(order), ChangeNote::Quiet);
  } else if (Bytes groups = source.SyncLegacyDevOrderToBootOrder(defaults); !groups.empty()) {
    cache.SetWholeVariable(index, MarkDisabledEntries(source, index, std::move(groups)),
                           ChangeNote::Quiet);
  }
}

void LoadControlDefault(Engine& engine, const ControlRecord& control, const ValueSet& set) {
  if (control.interactive()) {
    SavePreviousValue(engine, nullptr);
    if (RunControlCallback(engine, control, CallbackKind::DefaultStandard) != EFI_UNSUPPORTED)
      return;
  }
  const VariableIndex index = control.variable_index;
  if (control.Has(kControlDefaultByExpression) || kUntouchedByDefaults.Contains(index)) return;
  const Result<ByteView> bytes =
      Slice(set[index], control.var_offset, GetControlStorageWidth(control));
  if (!bytes || bytes->empty()) return;
  if (IsOrderVariable(index)) {
    LoadDefaultOrder(engine, index, set[index]);
  } else {
    engine.values().cache.CopyCacheValue(index, control.var_offset, *bytes);
  }
}

// Only whole values of these make sense: their questions hold rows and positions.
bool IsConverted(VariableIndex index) {
  return index == kVarIndexLanguage || IsOrderVariable(index);
}

// The question's bytes alone are stored: the cache may hold other edits of the same variable.
EFI_STATUS SubmitControl(Engine& engine, const ControlRecord& control, size_t width) {
  VariableCache& cache = engine.values().cache;
  const VariableIndex index = control.variable_index;
  if (IsConverted(index)) return SaveVariable(cache, engine.post().boot_options(), index);
  Bytes stored = cache.ReadVariableByIndex(index);
  const auto field = Slice(MutableByteView(stored), control.var_offset, width);
  if (!field) return EFI_SUCCESS;
  TRY(cache.GetVariableValue(index, control.var_offset, *field));
  const EFI_STATUS status = WriteToStorage(engine, index, stored);
  const Result<ByteView> loaded = Slice(cache.LoadedValue(index), control.var_offset, width);
  const bool lost =
      !loaded || !SameBytes(*field, *loaded) || DiffersFromStored(cache, index, stored);
  return Failed(status) && lost ? status : EFI_SUCCESS;
}

EFI_STATUS DiscardControl(Engine& engine, const ControlRecord& control, size_t width) {
  VariableCache& cache = engine.values().cache;
  const VariableIndex index = control.variable_index;
  if (IsConverted(index)) {
    cache.RefreshCachedVariable(index);
    return EFI_SUCCESS;
  }
  const Bytes stored = cache.ReadVariableByIndex(index);
  const Result<ByteView> field = Slice(stored, control.var_offset, width);
  return field ? cache.CopyCacheValue(index, control.var_offset, *field) : EFI_SUCCESS;
}

using ControlAction = EFI_STATUS (*)(Engine& engine, const ControlRecord&, size_t width);

// Acts on each question with a value, on the page and once on every page that it leads to.
EFI_STATUS WalkPageTree(Engine& engine, PageNumber first, ControlAction act) {
  const PageSet& set = engine.page_set();
  if (!GetPageRecord(set, first)) return EFI_INVALID_PARAMETER;
  FirstFailure result;
  std::vector<PageNumber> visited = {first};
  for (size_t next = 0; next < visited.size(); ++next) {
    const PageRef page = GetPageRecord(set, visited[next]);
    if (!page || page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (!control->question) continue;
      if (const std::optional<PageNumber> destination = control->destination_page) {
        if (!Holds(visited, *destination)) visited.push_back(*destination);
      } else if (const size_t width = GetControlStorageWidth(*control); width != 0) {
        result.Note(act(engine, *control, width));
      }
    }
  }
  return result.status();
}

}  // namespace

EFI_STATUS SaveChangesNoPrompt(Engine& engine) {
  Values& values = engine.values();
  VariableCache& cache = values.cache;
  if (!cache.exists()) return EFI_NOT_READY;
  if (CheckNoSubmitIf(engine)) return kSaveRefused;
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);

  if (const std::optional<VariableIndex> index = FindVarstoreF017(engine.variables());
      index && values.reset_needed()) {
    cache.SetVariableNumber(*index, 0, sizeof(uint16_t), 1);
  }
  BootOptionsSource& source = engine.post().boot_options();
  FirstFailure result;
  result.Note(source.DeleteRemovedOptions());
  for (VariableIndex index = 0; index < cache.current().size(); ++index) {
    result.Note(SaveVariable(cache, source, index));
  }
  values.defaults_build_language = cache.ReadVariableByIndex(kVarIndexLanguage);
  KeepStoredPasswordsAsDefaults(values);

  CallHook(HookId::HookAfterSave);
  uefi::BroadcastProtocolGuid(kSaveEndedSignal);
  return result.status() == kSaveRefused ? EFI_DEVICE_ERROR : result.status();
}

void LoadPreviousValues(Engine& engine) {
  Values& values = engine.values();
  BootOptionsSource& source = engine.post().boot_options();
  source.RestoreRemovedOptions();
  values.cache.Load();
  if (!values.defaults_build_language.empty()) {
    values.cache.WriteVariableByIndex(kVarIndexLanguage, values.defaults_build_language);
  }
  CallHook(HookId::HookAfterLoadPreviousValues);
  UpdateLegacyDeviceCount(values.cache, source);
  values.WithdrawUnsavedReset();
  SendFormCallbacks(engine, CallbackKind::Retrieve);
  uefi::BroadcastProtocolGuid(kPreviousValuesLoadedSignal);
}

void LoadDefaultsFromSet(Engine& engine, const ValueSet& set) {
  Values& values = engine.values();
  if (!values.cache.exists()) return;
  {
    const ScopedValue admit_browser_callbacks(engine.callbacks().form_callback_active, true);
    for (const PageRef& page : engine.page_set().pages) {
      if (page->hii_handle == nullptr) continue;
      for (const ControlRef& control : page->controls) {
        if (control->question) LoadControlDefault(engine, *control, set);
      }
    }
    uefi::BroadcastProtocolGuid(kDefaultsLoadedSignal);
  }
  UpdateLegacyDeviceCount(values.cache, engine.post().boot_options());
  values.RequestReset();
  CallHook(HookId::HookAfterLoadDefaults);
}

void LoadDefaultsHookDefault(const ValueSet& set) { LoadDefaultsFromSet(Engine::Get(), set); }

EFI_STATUS SubmitPageTree(Engine& engine, uint16_t page_number) {
  return WalkPageTree(engine, page_number, SubmitControl);
}

EFI_STATUS DiscardPageTree(Engine& engine, uint16_t page_number) {
  return WalkPageTree(engine, page_number, DiscardControl);
}

}  // namespace vorq::engine
