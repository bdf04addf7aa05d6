#include "engine/variable_cache.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/values.h"
#include "engine/values/orders.h"
#include "engine/values/storage.h"

namespace vorq::engine {
namespace {

// Counts and working values of the special rows: a write to one is no change of a setting.
constexpr VariableIndexSet kChangeSilentIndices =
    VariableIndexSet(kVarIndexOwnerEntries, kVarIndexDriverOptionCount)
        .WithRange(kVarIndexDeleteBootOption, kVarIndexLegacyGroupDeviceCount)
        .WithRange(kVarIndexSetupAction, kVarIndexHealthControllerCount)
        .WithRange(kVarIndexAddDriverOption, kVarIndexLastWorkingValue);

ValueSet& Cache() { return Values::Get().variable_cache; }

Bytes ReadCachedForm(VariableIndex index) {
  return MarkDisabledEntries(index, ReadVariableByIndex(index));
}

// An entry without a value is looked for in the variable's storage each time it is read.
EFI_STATUS ReadFromSet(ValueSet& set, VariableIndex index, size_t offset, MutableByteView value) {
  if (index >= VariableCount() || value.empty()) return EFI_INVALID_PARAMETER;
  Bytes stored;
  if (set[index].empty()) {
    stored = ReadCachedForm(index);
    if (stored.empty() && !IsScratchVariable(index)) return EFI_INVALID_PARAMETER;
    set.Replace(index, stored);
  }
  const ByteView whole = stored.empty() ? set[index] : ByteView(stored);
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, whole.subspan(std::min(offset, whole.size())));
  return EFI_SUCCESS;
}

void MapLanguageToIndex(MutableByteView value) {
  const Bytes current = GetVariableByIndex(kVarIndexLanguage);
  const std::span<const LanguageEntry> languages = LanguageList();
  const auto row = std::find_if(languages.begin(), languages.end(), [&](const LanguageEntry& e) {
    return e.code == AsciiFromBytes(current);
  });
  if (row != languages.end()) StoreUnsigned(value, row - languages.begin());
}

Result<Bytes> LanguageCodeOfRow(size_t row) {
  if (row >= LanguageList().size()) return EFI_INVALID_PARAMETER;
  const std::string& code = LanguageList()[row].code;
  return ToVector(ViewOf(code.c_str(), code.size() + 1));
}

// The whole cached value that an edit of the language or of an order comes to.
Result<Bytes> ConvertSpecialValue(VariableIndex index, size_t offset, ByteView edit) {
  const auto choice = static_cast<uint16_t>(LoadUnsigned(edit));
  if (index == kVarIndexLanguage) return LanguageCodeOfRow(choice);
  if (index == kVarIndexLegacyDevOrder) return GetLegacyGroupOrderForPage(offset, choice);
  return ReorderOptionOrderValue(index, offset, choice);
}

void NoteChange(VariableIndex index) {
  if (kChangeSilentIndices.Contains(index)) return;
  CallHook(HookId::HookValueChanged);
  Values::Get().values_changed_flag = true;
}

}  // namespace

EFI_STATUS LoadVariableCache(CacheFallback fallback) {
  Values& values = Values::Get();
  const uint32_t count = VariableCount();
  if (count == 0) return EFI_NOT_FOUND;

  // An owner may look into the cache while it is asked, so the old one stays until all are read.
  ValueSet loaded;
  loaded.Resize(count);
  for (VariableIndex index = 0; index < count; ++index) {
    Bytes value = ReadVariableByIndex(index);
    if (value.empty() && fallback == CacheFallback::StdDefaults) {
      value = ToVector(values.std_defaults_set[index]);
    }
    loaded.Replace(index, MarkDisabledEntries(index, std::move(value)));
  }
  values.variable_cache = loaded;
  values.nvram_snapshot = loaded;
  return EFI_SUCCESS;
}

void FreeVariableCache() {
  Cache().Resize(0);
  Values::Get().nvram_snapshot.Resize(0);
}

bool HasVariableCache() { return Cache().exists(); }

void ResizeValueSets() {
  for (ValueSet* set : Values::Get().Sets()) {
    if (set->exists()) set->Resize(VariableCount());
  }
}

void LoadNewVariables(VariableIndex first) {
  ResizeValueSets();
  for (VariableIndex index = first; index < VariableCount(); ++index) {
    const Bytes value = ReadVariableByIndex(index);
    for (ValueSet* set : Values::Get().Sets()) set->Replace(index, value);
  }
}

void RefreshCachedVariable(VariableIndex index) {
  if (!HasVariableCache() && Failed(LoadVariableCache())) return;
  const Bytes value = ReadCachedForm(index);
  if (value.empty()) return;
  Cache().Replace(index, value);
  Values::Get().nvram_snapshot.Replace(index, value);
}

EFI_STATUS GetVariableValue(VariableIndex index, size_t offset, MutableByteView value,
                            ValueSource source) {
  const bool from_cache = source == ValueSource::Cache && HasVariableCache();
  TRY(ReadFromSet(from_cache ? Cache() : Values::Get().std_defaults_set, index, offset, value));
  if (index == kVarIndexLanguage) MapLanguageToIndex(value);
  return EFI_SUCCESS;
}

EFI_STATUS SetVariableValue(VariableIndex index, size_t offset, ByteView value) {
  EFI_STATUS status = SetVariableValueQuiet(index, offset, value);
  if (index == kVarIndexLanguage && !Failed(status)) {
    status = WriteVariableByIndex(index, GetCachedVariableCopy(index));
  }
  NoteChange(index);
  return status;
}

Result<uint64_t> GetVariableNumber(VariableIndex index, size_t offset, size_t width,
                                   ValueSource source) {
  uint64_t number = 0;
  TRY(GetVariableValue(index, offset, TRY(Slice(MutableBytesOf(number), 0, width)), source));
  return number;
}

EFI_STATUS SetVariableNumber(VariableIndex index, size_t offset, size_t width, uint64_t number) {
  return SetVariableValue(index, offset, TRY(Slice(BytesOf(number), 0, width)));
}

EFI_STATUS SetVariableValueQuiet(VariableIndex index, size_t offset, ByteView value) {
  if (index != kVarIndexLanguage && !IsOrderVariable(index)) {
    return CopyCacheValue(index, offset, value);
  }
  if (index >= Cache().size() || value.empty()) return EFI_INVALID_PARAMETER;
  Cache().Replace(index, TRY(ConvertSpecialValue(index, offset, value)));
  return EFI_SUCCESS;
}

EFI_STATUS SetWholeVariable(VariableIndex index, ByteView value) {
  if (index >= Cache().size()) return EFI_INVALID_PARAMETER;
  Cache().Replace(index, value);
  NoteChange(index);
  return EFI_SUCCESS;
}

EFI_STATUS CopyCacheValue(VariableIndex index, size_t offset, ByteView bytes) {
  if (index >= Cache().size() || bytes.empty()) return EFI_INVALID_PARAMETER;
  // The variable may have been created since the cache was loaded; its other bytes must survive.
  if (Cache()[index].empty()) Cache().Replace(index, ReadCachedForm(index));
  Cache().Write(index, offset, bytes);
  return EFI_SUCCESS;
}

void ReplaceCachedVariable(VariableIndex index, ByteView value) { Cache().Replace(index, value); }

Bytes GetCachedVariableCopy(VariableIndex index) { return ToVector(Cache()[index]); }

Bytes GetVariableByIndex(VariableIndex index) {
  return Cache()[index].empty() ? ReadVariableByIndex(index) : GetCachedVariableCopy(index);
}

MutableByteView FindCachedVariable(StringView name, const EFI_GUID& guid) {
  const std::optional<VariableIndex> index = FindVariableByName(name, guid);
  return index ? Cache().Edit(*index) : MutableByteView();
}

}  // namespace vorq::engine
