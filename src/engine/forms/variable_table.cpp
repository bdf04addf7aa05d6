#include "engine/forms/variable_table.h"

#include "base/byte_writer.h"

namespace vorq::engine {
namespace {

constexpr size_t RecordsOffset(size_t capacity) {
  return AlignUp(sizeof(OffsetTable) + capacity * sizeof(uint32_t), sizeof(uint64_t));
}

}  // namespace

StringView NameOf(const VariableRecord& record) { return FieldText(record.name); }

void SetName(VariableRecord& record, StringView name) { CopyToField(record.name, name); }

VariableTable::VariableTable(std::span<const VariableRecord> records) {
  LayOut(records, records.size());
}

std::span<VariableRecord> VariableTable::records() {
  return {reinterpret_cast<VariableRecord*>(storage_.data() + RecordsOffset(capacity_)), size()};
}

const OffsetTable* VariableTable::offset_table() const {
  return reinterpret_cast<const OffsetTable*>(storage_.data());
}

uint32_t VariableTable::AppendVariableRecord(VariableRecord record) {
  const uint32_t index = size();
  if (index == capacity_) LayOut(records(), 2 * capacity_ + 1);
  WriteAt(storage_, 0, OffsetTable{index + 1});
  records()[index] = record;
  return index;
}

std::optional<uint32_t> VariableTable::FindVariableIndex(uint16_t varstore_id,
                                                         const void* hii_handle) {
  return FindIf([&](const VariableRecord& record) {
    return record.hii_handle == hii_handle && record.varstore_id == varstore_id &&
           (record.flags & kVariableScratch) == 0;
  });
}

std::optional<uint32_t> VariableTable::FindSetupVariable(const EFI_GUID& guid) {
  return FindIf([&](const VariableRecord& record) {
    return record.vendor_guid == guid && (NameOf(record) == u"Setup" || NameOf(record) == u"setup");
  });
}

void VariableTable::LayOut(std::span<const VariableRecord> records, size_t capacity) {
  ByteWriter table;
  table.Write(OffsetTable{static_cast<uint32_t>(records.size())});
  for (size_t i = 0; i < capacity; ++i) {
    table.U32(static_cast<uint32_t>(RecordsOffset(capacity) + i * sizeof(VariableRecord)));
  }
  table.Zeros(RecordsOffset(capacity) - table.Size()).Append(ElementBytes(records));
  storage_ = table.Zeros((capacity - records.size()) * sizeof(VariableRecord)).Take();
  capacity_ = capacity;
}

}  // namespace vorq::engine
