// UEFI variables. An operating system can write many of them, so no size is taken for granted.
#pragma once

#include "base/text.h"
#include "uefi/abi/system_table.h"

namespace vorq::uefi {

// Attributes, by where a variable is kept and who sees it.
inline constexpr uint32_t kVolatile = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRuntime = kVolatile | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStored = kVolatile | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kStoredRuntime = kStored | EFI_VARIABLE_RUNTIME_ACCESS;

// Which variable is meant: `constexpr VariableKey kBootOrder{u"BootOrder"}`. It borrows the name.
struct VariableKey {
  StringView name;
  EFI_GUID vendor = EFI_GLOBAL_VARIABLE;
};

struct Variable {
  Bytes data;
  uint32_t attributes = 0;
};

Result<Variable> ReadVariable(const VariableKey& key);
Result<Bytes> GetVariableCopy(const VariableKey& key);

// Reads as GetVariable does into a zeroed T: a shorter variable fills only its start, and a longer
// one gives EFI_BUFFER_TOO_SMALL.
template <PlainValue T>
Result<T> ReadVariableAs(const VariableKey& key) {
  const Bytes data = TRY(GetVariableCopy(key));
  if (data.size() > sizeof(T)) return EFI_BUFFER_TOO_SMALL;
  T value = {};
  CopyBytes(MutableBytesOf(value), data);
  return value;
}

// The field at `offset` of a record; an error when the variable is missing or too short.
template <PlainValue T>
Result<T> ReadVariableField(const VariableKey& key, size_t offset) {
  return ReadAt<T>(TRY(GetVariableCopy(key)), offset);
}

EFI_STATUS WriteVariable(const VariableKey& key, uint32_t attributes, ByteView data);
EFI_STATUS DeleteVariable(const VariableKey& key);

// The names of one vendor's variables. The walk ends at the firmware's first error.
std::vector<String> ListVariables(const EFI_GUID& vendor);

}  // namespace vorq::uefi
