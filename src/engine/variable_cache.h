// The engine's copy of every variable. Edits change the copy; storage is written by the save, and
// at once only for the language.
//
// Four variables are edited in another form than they are cached in. The language reads and is set
// as a 16-bit row of the language list. Setting one position of the boot, driver or legacy order
// moves the other entries so that each stays in the list once.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/text.h"
#include "contracts/setup_database.h"
#include "engine/variable_index.h"

namespace vorq::engine {

// What a variable without a stored value is cached as.
enum class CacheFallback : uint8_t { None, StdDefaults };

// Reads every variable from its storage again. Disabled entries of the orders become placeholders.
EFI_STATUS LoadVariableCache(CacheFallback fallback = CacheFallback::None);
void FreeVariableCache();
bool HasVariableCache();

// Gives the cache and the defaults sets, where they exist, one entry for each variable.
void ResizeValueSets();
// Also fills all three from storage for the variables from `first` on.
void LoadNewVariables(VariableIndex first);

// Whether the variable is a UEFI variable, not a store behind configuration routing.
bool IsEngineKeptVariable(VariableIndex index, const VariableRecord& record);
std::optional<VariableIndex> FindVariableByName(StringView name, const EFI_GUID& guid);
// The variable in which a save tells the platform that a reset is needed.
std::optional<VariableIndex> FindVarstoreF017();

// The value in the variable's storage; empty when there is none.
Bytes ReadVariableByIndex(VariableIndex index);
// Writes the variable's storage, and caches what that then holds.
EFI_STATUS WriteVariableByIndex(VariableIndex index, ByteView value);
// Caches the stored value, if there is one. Builds the cache when there is none.
void RefreshCachedVariable(VariableIndex index);

enum class ValueSource : uint8_t { Cache, StdDefaults };

// Fills `value`, with zeros beyond the variable's end. EFI_INVALID_PARAMETER without a value.
EFI_STATUS GetVariableValue(VariableIndex index, size_t offset, MutableByteView value,
                            ValueSource source = ValueSource::Cache);
// An edit. Unless the variable is only a count or the like, it fires the value-changed hook and
// sets `values_changed_flag`.
EFI_STATUS SetVariableValue(VariableIndex index, size_t offset, ByteView value);
// The same for little-endian numbers of up to eight bytes.
Result<uint64_t> GetVariableNumber(VariableIndex index, size_t offset, size_t width,
                                   ValueSource source = ValueSource::Cache);
EFI_STATUS SetVariableNumber(VariableIndex index, size_t offset, size_t width, uint64_t number);

// An edit without the language's write to storage, the hook and the flag.
EFI_STATUS SetVariableValueQuiet(VariableIndex index, size_t offset, ByteView value);
// An edit that gives the whole value in its cached form.
EFI_STATUS SetWholeVariable(VariableIndex index, ByteView value);

// These two change the cache and nothing else, and take the cached form.
EFI_STATUS CopyCacheValue(VariableIndex index, size_t offset, ByteView bytes);
void ReplaceCachedVariable(VariableIndex index, ByteView value);

// Both are empty when there is no value; the second then asks the storage too.
Bytes GetCachedVariableCopy(VariableIndex index);
Bytes GetVariableByIndex(VariableIndex index);

// The cached bytes themselves, to read or change in place; empty when there are none. Look the
// variable up at each use: a value moves when its size changes.
MutableByteView FindCachedVariable(StringView name, const EFI_GUID& guid);

}  // namespace vorq::engine
