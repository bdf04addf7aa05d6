#pragma once

#include <optional>
#include <span>

#include "base/text.h"
#include "contracts/setup_database.h"

namespace vorq::engine {

// The name up to its terminator.
StringView NameOf(const VariableRecord& record);
// Cuts the name to what the record holds.
void SetName(VariableRecord& record, StringView name);

// The variable stores by VariableIndex, laid out as the OffsetTable that other drivers read.
// Appending moves the records.
class VariableTable {
 public:
  explicit VariableTable(std::span<const VariableRecord> records = {});

  uint32_t size() const { return offset_table()->count; }
  std::span<VariableRecord> records();
  VariableRecord& operator[](uint32_t index) { return records()[index]; }
  // Null beyond the table.
  VariableRecord* Find(uint32_t index) { return index < size() ? &records()[index] : nullptr; }
  const OffsetTable* offset_table() const;

  // Returns the new record's index.
  uint32_t AppendVariableRecord(VariableRecord record);

  template <typename Predicate>
  std::optional<uint32_t> FindIf(Predicate matches) {
    for (uint32_t index = 0; index < size(); ++index) {
      if (matches((*this)[index])) return index;
    }
    return std::nullopt;
  }

  // The first record of the package that has this varstore id.
  std::optional<uint32_t> FindVariableIndex(uint16_t varstore_id, const void* hii_handle);
  // The first record of this GUID that is named "Setup" or "setup".
  std::optional<uint32_t> FindSetupVariable(const EFI_GUID& guid);

 private:
  void LayOut(std::span<const VariableRecord> records, size_t capacity);

  size_t capacity_ = 0;
  Bytes storage_;  // The count, `capacity_` offsets, then the records.
};

}  // namespace vorq::engine
