// The variable store.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

inline constexpr uint32_t kStored = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kStoredForRuntime = kStored | EFI_VARIABLE_RUNTIME_ACCESS;

struct Variable {
  String name;
  EFI_GUID guid;
  uint32_t attributes;
  Bytes data;

  bool operator==(const Variable&) const = default;
};

class Variables {
 public:
  // The test's own access, which no rule or fault hinders and which is not logged.
  void Put(StringView name, const EFI_GUID& guid, Bytes data,
           uint32_t attributes = kStoredForRuntime);
  void Erase(StringView name, const EFI_GUID& guid);
  const Variable* Find(StringView name, const EFI_GUID& guid) const;
  std::optional<Bytes> Data(StringView name, const EFI_GUID& guid) const;
  const std::vector<Variable>& all() const { return variables_; }

  // Until the next start, writing this variable answers EFI_WRITE_PROTECTED.
  void Protect(StringView name, const EFI_GUID& guid);
  // Leaves room for only so many more non-volatile bytes.
  void LeaveRoom(size_t bytes) { capacity_ = Used() + bytes; }
  // Drops what a reset drops.
  void PowerCycle();

  // Every successful SetVariable, in order. A deletion has no data.
  std::vector<Variable> writes;
  size_t max_variable_size = 0x10000;

  EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes,
                         size_t* size, void* data) const;
  EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) const;
  EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes,
                         size_t size, const void* data);

 private:
  size_t Used() const;
  EFI_STATUS Store(Variable variable);

  std::vector<Variable> variables_;
  std::vector<std::pair<String, EFI_GUID>> protected_;
  size_t capacity_ = 0x100000;
};

}  // namespace vorq::fake
