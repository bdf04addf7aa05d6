#pragma once

#include <map>
#include <span>

#include "engine/forms/records.h"

namespace vorq::engine {

class VariableTable;

// Where the values of a package's questions without a varstore are kept. It outlives a replacement
// of the package, so that those questions keep their values as the others do.
struct ScratchSpace {
  struct Slot {
    uint32_t variable_index;
    uint16_t offset;
    size_t width;
  };

  std::optional<uint32_t> variable_index;  // The variable that new slots go into.
  std::map<uint16_t, Slot> slots;          // By question id.
};

// Enters a formset's varstores into the variable table, and gives its questions their variables.
class VariableBinder {
 public:
  VariableBinder(VariableTable& variables, EFI_HII_HANDLE handle, const EFI_GUID& formset_guid,
                 std::span<const VariableRecord> varstores, ScratchSpace& scratch);

  void Bind(ControlRecord& control);

 private:
  struct Store {
    VariableRecord declared;
    // None when each question names a variable of its own.
    std::optional<uint32_t> variable_index;
  };

  uint32_t AddVarStore(const VariableRecord& declared);
  std::optional<uint32_t> GetQuestionVariableIndex(const Store& store, Opcode question);
  void BindToScratch(ControlRecord& control);

  VariableTable& variables_;
  const EFI_HII_HANDLE handle_;
  const EFI_GUID formset_guid_;
  ScratchSpace& scratch_;
  std::map<uint16_t, Store> stores_;  // By VarStoreId.
};

}  // namespace vorq::engine
