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
#include "engine/hooks.h"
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

ByteView LoadedValue(VariableIndex index) { return Values::Get().nvram_snapshot[index]; }

bool DiffersFromStored(VariableIndex index, ByteView value) {
  const Bytes stored = ReadVariableByIndex(index);
  return !SameBytes(value, stored.empty() ? LoadedValue(index) : stored);
}

// Many owners refuse every write of a store that is only shown; that loses nothing. Some keep a
// refused value and hand it back when asked, so an edit since the cache was loaded is lost whatever
// storage answers.
EFI_STATUS SaveVariable(VariableIndex index) {
  if (const std::optional<OptionList> list = OptionListOf(index)) return SaveOptionOrder(*list);
  if (index == kVarIndexLegacyDevOrder) return SaveLegacyDevOrder();
  const Bytes value = GetCachedVariableCopy(index);
  if (value.empty()) return EFI_SUCCESS;
  const EFI_STATUS status = WriteVariableByIndex(index, value);
  const bool lost = !SameBytes(value, LoadedValue(index)) || DiffersFromStored(index, value);
  return Failed(status) && lost ? status : EFI_SUCCESS;
}

void UpdateLegacyDeviceCount() {
  if (const std::optional<LegacyOptionState> option = GetBootOptions().CurrentBbsBootOption()) {
    SetVariableNumber(kVarIndexLegacyGroupDeviceCount, 0, sizeof(uint16_t),
                      option->bbs_indices.size());
  }
}

void LoadDefaultOrder(VariableIndex index, ByteView defaults) {
  BootOptionsSource& source = GetBootOptions();
  if (const std::optional<OptionList> list = OptionListOf(index)) {
    const Order order = FitOrderToOptions(ToElements<uint16_t>(defaults), source.Options(*list),
                                          source.PlaceholderNumber(*list));
    if (!order.empty()) ReplaceCachedVariable(index, ElementBytes(order));
  } else if (Bytes groups = source.SyncLegacyDevOrderToBootOrder(defaults); !groups.empty()) {
    ReplaceCachedVariable(index, MarkDisabledEntries(index, std::move(groups)));
  }
}

void LoadControlDefault(const ControlRecord& control, const ValueSet& set) {
  if (control.interactive()) {
    SavePreviousValue(nullptr);
    if (RunControlCallback(control, CallbackKind::DefaultStandard) != EFI_UNSUPPORTED) return;
  }
  const VariableIndex index = control.variable_index;
  if (control.Has(kControlDefaultByExpression) || kUntouchedByDefaults.Contains(index)) return;
  const Result<ByteView> bytes =
      Slice(set[index], control.var_offset, GetControlStorageWidth(control));
  if (!bytes || bytes->empty()) return;
  if (IsOrderVariable(index)) {
    LoadDefaultOrder(index, set[index]);
  } else {
    CopyCacheValue(index, control.var_offset, *bytes);
  }
}

// Only whole values of these make sense: their questions hold rows and positions.
bool IsConverted(VariableIndex index) {
  return index == kVarIndexLanguage || IsOrderVariable(index);
}

EFI_STATUS SubmitControl(const ControlRecord& control, size_t width) {
  const VariableIndex index = control.variable_index;
  if (IsConverted(index)) return SaveVariable(index);
  Bytes stored = ReadVariableByIndex(index);
  const auto field = Slice(MutableByteView(stored), control.var_offset, width);
  if (!field) return EFI_SUCCESS;
  TRY(GetVariableValue(index, control.var_offset, *field));
  const EFI_STATUS status = WriteToStorage(index, stored);
  const Result<ByteView> loaded = Slice(LoadedValue(index), control.var_offset, width);
  const bool lost = !loaded || !SameBytes(*field, *loaded) || DiffersFromStored(index, stored);
  return Failed(status) && lost ? status : EFI_SUCCESS;
}

EFI_STATUS DiscardControl(const ControlRecord& control, size_t width) {
  const VariableIndex index = control.variable_index;
  if (IsConverted(index)) {
    RefreshCachedVariable(index);
    return EFI_SUCCESS;
  }
  const Bytes stored = ReadVariableByIndex(index);
  const Result<ByteView> field = Slice(stored, control.var_offset, width);
  return field ? CopyCacheValue(index, control.var_offset, *field) : EFI_SUCCESS;
}

// Acts on each question with a value, on the page and once on every page that it leads to.
EFI_STATUS WalkPageTree(PageNumber first, EFI_STATUS (*act)(const ControlRecord&, size_t width)) {
  if (!GetPageRecord(first)) return EFI_INVALID_PARAMETER;
  FirstFailure result;
  std::vector<PageNumber> visited = {first};
  for (size_t next = 0; next < visited.size(); ++next) {
    const PageRef page = GetPageRecord(visited[next]);
    if (!page || page->hii_handle == nullptr) continue;
    for (const ControlRef& control : page->controls) {
      if (!control->question) continue;
      if (const std::optional<PageNumber> destination = control->destination_page) {
        if (!Holds(visited, *destination)) visited.push_back(*destination);
      } else if (const size_t width = GetControlStorageWidth(*control); width != 0) {
        result.Note(act(*control, width));
      }
    }
  }
  return result.status();
}

}  // namespace

EFI_STATUS SaveChangesNoPrompt() {
  if (!HasVariableCache()) return EFI_NOT_READY;
  if (CheckNoSubmitIf()) return kSaveRefused;
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);

  Values& values = Values::Get();
  if (const std::optional<VariableIndex> index = FindVarstoreF017();
      index && values.reset_needed_flag) {
    SetVariableNumber(*index, 0, sizeof(uint16_t), 1);
  }
  FirstFailure result;
  result.Note(GetBootOptions().DeleteRemovedOptions());
  for (VariableIndex index = 0; index < VariableCount(); ++index) result.Note(SaveVariable(index));
  values.defaults_build_language = ReadVariableByIndex(kVarIndexLanguage);
  KeepStoredPasswordsAsDefaults();

  CallHook(HookId::HookAfterSave);
  uefi::BroadcastProtocolGuid(kSaveEndedSignal);
  return result.status() == kSaveRefused ? EFI_DEVICE_ERROR : result.status();
}

void LoadPreviousValues() {
  Values& values = Values::Get();
  GetBootOptions().RestoreRemovedOptions();
  LoadVariableCache();
  if (!values.defaults_build_language.empty()) {
    WriteVariableByIndex(kVarIndexLanguage, values.defaults_build_language);
  }
  CallHook(HookId::HookAfterLoadPreviousValues);
  UpdateLegacyDeviceCount();
  if (!values.saved_flag) values.reset_needed_flag = false;
  SendFormCallbacks(CallbackKind::Retrieve);
  uefi::BroadcastProtocolGuid(kPreviousValuesLoadedSignal);
}

void LoadDefaultsFromSet(const ValueSet& set) {
  if (!HasVariableCache()) return;
  {
    const ScopedValue admit_browser_callbacks(Engine::Get().callbacks().form_callback_active, true);
    for (const PageRef& page : FormPages()) {
      if (page->hii_handle == nullptr) continue;
      for (const ControlRef& control : page->controls) {
        if (control->question) LoadControlDefault(*control, set);
      }
    }
    uefi::BroadcastProtocolGuid(kDefaultsLoadedSignal);
  }
  UpdateLegacyDeviceCount();
  Values::Get().reset_needed_flag = true;
  CallHook(HookId::HookAfterLoadDefaults);
}

void LoadDefaultsHookDefault(const ValueSet& set) { LoadDefaultsFromSet(set); }

EFI_STATUS SubmitPageTree(uint16_t page_number) { return WalkPageTree(page_number, SubmitControl); }

EFI_STATUS DiscardPageTree(uint16_t page_number) {
  return WalkPageTree(page_number, DiscardControl);
}

}  // namespace vorq::engine
