// The engine's copy of every variable. Edits change the copy; storage is written by the save, and
// at once only for the language.
//
// Four variables are edited in another form than they are cached in. The language reads and is set
// as a 16-bit row of the language list. Setting one position of the boot, driver or legacy order
// moves the other entries so that each stays in the list once.
//
// A noted change is one of a setting: it fires the value-changed hook and sets `changed()`. Counts
// and working values of the special rows are never noted.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/scope.h"
#include "base/text.h"
#include "contracts/setup_database.h"
#include "engine/values/storage.h"
#include "engine/values/value_set.h"
#include "engine/variable_index.h"

namespace vorq::engine {

class Engine;
struct Values;

// What a variable without a stored value is cached as.
enum class CacheFallback : uint8_t { None, StdDefaults };
enum class ValueSource : uint8_t { Cache, StdDefaults };
// Whether a write of a whole value is a change of a setting or only brings the cache up to date.
enum class ChangeNote : uint8_t { Noted, Quiet };

// Owns the current values and what they were loaded as; the engine's `Values` holds the one cache.
class VariableCache : Pinned {
 public:
  VariableCache(Engine& engine, Values& values);

  // Reads every variable from its storage again. Disabled entries of the orders become
  // placeholders.
  EFI_STATUS Load(CacheFallback fallback = CacheFallback::None);
  void Free();
  bool exists() const { return current_.exists(); }

  // Gives the cache and the defaults sets, where they exist, one entry for each variable.
  void ResizeValueSets();
  // Also fills all four sets from storage for the variables from `first` on.
  void LoadNewVariables(VariableIndex first);

  // The value in the variable's storage; empty when there is none.
  Bytes ReadVariableByIndex(VariableIndex index);
  // Writes the variable's storage, and caches (not noted) what that then holds.
  EFI_STATUS WriteVariableByIndex(VariableIndex index, ByteView value);
  // Caches the stored value, if there is one, and takes it as loaded; not noted. Builds the cache
  // when there is none.
  void RefreshCachedVariable(VariableIndex index);

  // Fills `value`, with zeros beyond the variable's end. EFI_INVALID_PARAMETER without a value.
  EFI_STATUS GetVariableValue(VariableIndex index, size_t offset, MutableByteView value,
                              ValueSource source = ValueSource::Cache);
  Result<uint64_t> GetVariableNumber(VariableIndex index, size_t offset, size_t width,
                                     ValueSource source = ValueSource::Cache);
  // An edit, in the form in which it is shown, into the cache; noted. The language is also stored.
  EFI_STATUS SetVariableValue(VariableIndex index, size_t offset, ByteView value);
  // The same for little-endian numbers of up to eight bytes.
  EFI_STATUS SetVariableNumber(VariableIndex index, size_t offset, size_t width, uint64_t number);
  // An edit, in the form in which it is shown, into the cache alone; not noted.
  EFI_STATUS SetVariableValueQuiet(VariableIndex index, size_t offset, ByteView value);
  // Bytes in the cached form into the cache alone; not noted.
  EFI_STATUS CopyCacheValue(VariableIndex index, size_t offset, ByteView bytes);
  // The whole value in its cached form into the cache alone; noted as `note` says.
  EFI_STATUS SetWholeVariable(VariableIndex index, ByteView value, ChangeNote note);
  // Takes bytes as both the current value and the loaded one, as if storage had held them.
  void SeedValue(VariableIndex index, size_t offset, ByteView bytes);

  // Both are empty when there is no value; the second then asks the storage too.
  Bytes GetCachedVariableCopy(VariableIndex index) const;
  Bytes GetVariableByIndex(VariableIndex index);
  // What the variable was loaded or last stored as.
  ByteView LoadedValue(VariableIndex index) const { return snapshot_[index]; }
  const ValueSet& current() const { return current_; }

  // The cached bytes themselves, to read or change in place; empty when there are none. Look the
  // variable up at each use: a value moves when its size changes.
  MutableByteView FindCachedVariable(StringView name, const EFI_GUID& guid);

  // Whether a change has been noted since the last AcknowledgeChanges().
  bool changed() const { return changed_; }
  void AcknowledgeChanges() { changed_ = false; }

 private:
  Bytes ReadCachedForm(VariableIndex index);
  EFI_STATUS ReadFromSet(ValueSet& set, VariableIndex index, size_t offset, MutableByteView value);
  void MapLanguageToIndex(MutableByteView value);
  Result<Bytes> ConvertSpecialValue(VariableIndex index, size_t offset, ByteView edit);
  void NoteChange(VariableIndex index);

  Engine& engine_;
  Values& values_;
  // The current values, edits included.
  ValueSet current_;
  // What the cache was filled with. It stands in for a stored value that cannot be read back.
  ValueSet snapshot_;
  bool changed_ = false;
};

}  // namespace vorq::engine
