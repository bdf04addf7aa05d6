// The step between one variable's value and where it is stored.
#pragma once

#include "base/bytes.h"
#include "contracts/setup_database.h"
#include "engine/variable_index.h"

namespace vorq::engine {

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

uint32_t VariableCount();
// Null beyond the table.
VariableRecord* FindVariableRecord(VariableIndex index);
// Such a variable has no storage: it starts with its defaults, and reads as zeros without any.
bool IsScratchVariable(VariableIndex index);

// WriteVariableByIndex without its effect on the cache, which may hold other edits.
EFI_STATUS WriteToStorage(VariableIndex index, ByteView value);

}  // namespace vorq::engine
