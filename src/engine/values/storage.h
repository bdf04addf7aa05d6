// The step between one variable's value and where it is stored.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/text.h"
#include "contracts/setup_database.h"
#include "engine/variable_index.h"

namespace vorq::engine {

class Engine;
class VariableTable;

// For a run of writes that goes on after one has failed.
class FirstFailure {
 public:
  void Note(EFI_STATUS status) {
    if (!Failed(status_) && Failed(status)) status_ = status;
  }
  EFI_STATUS status() const { return status_; }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
};

// Such a variable has no storage: it starts with its defaults, and reads as zeros without any.
bool IsScratchVariable(VariableTable& variables, VariableIndex index);

// Whether the variable is a UEFI variable, not a store behind configuration routing.
bool IsEngineKeptVariable(VariableIndex index, const VariableRecord& record);
std::optional<VariableIndex> FindVariableByName(VariableTable& variables, StringView name,
                                                const EFI_GUID& guid);
// The variable whose varstore id is 0xF017: where a save tells the platform that a reset is needed.
std::optional<VariableIndex> FindVarstoreF017(VariableTable& variables);

// The value that the variable's storage holds, as a UEFI variable or from its routed store; empty
// when there is none. The record learns the stored attributes.
Bytes ReadFromStorage(Engine& engine, VariableIndex index, VariableRecord& record);
// Writes the variable's storage and leaves the cache alone, which may hold other edits of it.
EFI_STATUS WriteToStorage(Engine& engine, VariableIndex index, ByteView value);

}  // namespace vorq::engine
