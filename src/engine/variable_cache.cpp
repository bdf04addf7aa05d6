#include "engine/variable_cache.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/links.h"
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

Result<Bytes> LanguageCodeOfRow(Languages& languages, size_t row) {
  if (row >= languages.LanguageList().size()) return EFI_INVALID_PARAMETER;
  const std::string& code = languages.LanguageList()[row].code;
  return ToVector(ViewOf(code.c_str(), code.size() + 1));
}

}  // namespace

VariableCache::VariableCache(Engine& engine, Values& values) : engine_(engine), values_(values) {}

Bytes VariableCache::ReadCachedForm(VariableIndex index) {
  return MarkDisabledEntries(engine_.post().boot_options(), index, ReadVariableByIndex(index));
}

// An entry without a value is looked for in the variable's storage each time it is read.
EFI_STATUS VariableCache::ReadFromSet(ValueSet& set, VariableIndex index, size_t offset,
                                      MutableByteView value) {
  if (index >= engine_.variables().size() || value.empty()) return EFI_INVALID_PARAMETER;
  Bytes stored;
  if (set[index].empty()) {
    stored = ReadCachedForm(index);
    if (stored.empty() && !IsScratchVariable(engine_.variables(), index))
      return EFI_INVALID_PARAMETER;
    set.Replace(index, stored);
  }
  const ByteView whole = stored.empty() ? set[index] : ByteView(stored);
  std::fill(value.begin(), value.end(), 0);
  CopyBytes(value, whole.subspan(std::min(offset, whole.size())));
  return EFI_SUCCESS;
}

void VariableCache::MapLanguageToIndex(MutableByteView value) {
  const Bytes current = GetVariableByIndex(kVarIndexLanguage);
  const std::span<const LanguageEntry> languages = engine_.hii().languages.LanguageList();
  const auto row = std::find_if(languages.begin(), languages.end(), [&](const LanguageEntry& e) {
    return e.code == AsciiFromBytes(current);
  });
  if (row != languages.end()) StoreUnsigned(value, row - languages.begin());
}

// The whole cached value that an edit of the language or of an order comes to.
Result<Bytes> VariableCache::ConvertSpecialValue(VariableIndex index, size_t offset,
                                                 ByteView edit) {
  const auto choice = static_cast<uint16_t>(LoadUnsigned(edit));
  BootOptionsSource& source = engine_.post().boot_options();
  if (index == kVarIndexLanguage) return LanguageCodeOfRow(engine_.hii().languages, choice);
  if (index == kVarIndexLegacyDevOrder) {
    return GetLegacyGroupOrderForPage(source, current_[index], offset, choice);
  }
  return ReorderOptionOrderValue(source, GetVariableByIndex(index), index, offset, choice);
}

void VariableCache::NoteChange(VariableIndex index) {
  if (kChangeSilentIndices.Contains(index)) return;
  CallHook(HookId::HookValueChanged);
  changed_ = true;
}

EFI_STATUS VariableCache::Load(CacheFallback fallback) {
  const uint32_t count = engine_.variables().size();
  if (count == 0) return EFI_NOT_FOUND;

  // An owner may look into the cache while it is asked, so the old one stays until all are read.
  ValueSet loaded;
  loaded.Resize(count);
  for (VariableIndex index = 0; index < count; ++index) {
    Bytes value = ReadVariableByIndex(index);
    if (value.empty() && fallback == CacheFallback::StdDefaults) {
      value = ToVector(values_.std_defaults_set[index]);
    }
    loaded.Replace(index,
                   MarkDisabledEntries(engine_.post().boot_options(), index, std::move(value)));
  }
  current_ = loaded;
  snapshot_ = loaded;
  return EFI_SUCCESS;
}

void VariableCache::Free() {
  current_.Resize(0);
  snapshot_.Resize(0);
}

void VariableCache::ResizeValueSets() {
  for (ValueSet* set :
       {&current_, &snapshot_, &values_.std_defaults_set, &values_.mfg_defaults_set}) {
    if (set->exists()) set->Resize(engine_.variables().size());
  }
}

void VariableCache::LoadNewVariables(VariableIndex first) {
  ResizeValueSets();
  for (VariableIndex index = first; index < engine_.variables().size(); ++index) {
    const Bytes value = ReadVariableByIndex(index);
    for (ValueSet* set :
         {&current_, &snapshot_, &values_.std_defaults_set, &values_.mfg_defaults_set}) {
      set->Replace(index, value);
    }
  }
}

Bytes VariableCache::ReadVariableByIndex(VariableIndex index) {
  VariableRecord* record = engine_.variables().Find(index);
  if (record == nullptr) return {};
  if ((record->flags & kVariableCacheOnly) != 0) return GetCachedVariableCopy(index);
  return ReadFromStorage(engine_, index, *record);
}

EFI_STATUS VariableCache::WriteVariableByIndex(VariableIndex index, ByteView value) {
  TRY(WriteToStorage(engine_, index, value));
  RefreshCachedVariable(index);
  return EFI_SUCCESS;
}

void VariableCache::RefreshCachedVariable(VariableIndex index) {
  if (!exists() && Failed(Load())) return;
  const Bytes value = ReadCachedForm(index);
  if (value.empty()) return;
  current_.Replace(index, value);
  snapshot_.Replace(index, value);
}

EFI_STATUS VariableCache::GetVariableValue(VariableIndex index, size_t offset,
                                           MutableByteView value, ValueSource source) {
  const bool from_cache = source == ValueSource::Cache && exists();
  TRY(ReadFromSet(from_cache ? current_ : values_.std_defaults_set, index, offset, value));
  if (index == kVarIndexLanguage) MapLanguageToIndex(value);
  return EFI_SUCCESS;
}

Result<uint64_t> VariableCache::GetVariableNumber(VariableIndex index, size_t offset, size_t width,
                                                  ValueSource source) {
  uint64_t number = 0;
  TRY(GetVariableValue(index, offset, TRY(Slice(MutableBytesOf(number), 0, width)), source));
  return number;
}

EFI_STATUS VariableCache::SetVariableValue(VariableIndex index, size_t offset, ByteView value) {
  EFI_STATUS status = SetVariableValueQuiet(index, offset, value);
  if (index == kVarIndexLanguage && !Failed(status)) {
    status = WriteVariableByIndex(index, GetCachedVariableCopy(index));
  }
  NoteChange(index);
  return status;
}

EFI_STATUS VariableCache::SetVariableNumber(VariableIndex index, size_t offset, size_t width,
                                            uint64_t number) {
  return SetVariableValue(index, offset, TRY(Slice(BytesOf(number), 0, width)));
}

EFI_STATUS VariableCache::SetVariableValueQuiet(VariableIndex index, size_t offset,
                                                ByteView value) {
  if (index != kVarIndexLanguage && !IsOrderVariable(index)) {
    return CopyCacheValue(index, offset, value);
  }
  if (index >= current_.size() || value.empty()) return EFI_INVALID_PARAMETER;
  current_.Replace(index, TRY(ConvertSpecialValue(index, offset, value)));
  return EFI_SUCCESS;
}

EFI_STATUS VariableCache::CopyCacheValue(VariableIndex index, size_t offset, ByteView bytes) {
  if (index >= current_.size() || bytes.empty()) return EFI_INVALID_PARAMETER;
  // The variable may have been created since the cache was loaded; its other bytes must survive.
  if (current_[index].empty()) current_.Replace(index, ReadCachedForm(index));
  current_.Write(index, offset, bytes);
  return EFI_SUCCESS;
}

EFI_STATUS VariableCache::SetWholeVariable(VariableIndex index, ByteView value, ChangeNote note) {
  if (index >= current_.size()) return EFI_INVALID_PARAMETER;
  current_.Replace(index, value);
  if (note == ChangeNote::Noted) NoteChange(index);
  return EFI_SUCCESS;
}

void VariableCache::SeedValue(VariableIndex index, size_t offset, ByteView bytes) {
  current_.Write(index, offset, bytes);
  snapshot_.Write(index, offset, bytes);
}

Bytes VariableCache::GetCachedVariableCopy(VariableIndex index) const {
  return ToVector(current_[index]);
}

Bytes VariableCache::GetVariableByIndex(VariableIndex index) {
  return current_[index].empty() ? ReadVariableByIndex(index) : GetCachedVariableCopy(index);
}

MutableByteView VariableCache::FindCachedVariable(StringView name, const EFI_GUID& guid) {
  const std::optional<VariableIndex> index = FindVariableByName(engine_.variables(), name, guid);
  return index ? current_.Edit(*index) : MutableByteView();
}

}  // namespace vorq::engine
