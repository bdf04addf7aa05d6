#include "contracts/legacy_dev_order.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace vorq {
namespace {

constexpr size_t kLengthFieldSize = sizeof(uint16_t);

Result<LegacyDevOrderGroup> ParseGroup(ByteView value, size_t offset) {
  ByteReader reader(value);
  TRY(reader.Seek(offset));
  LegacyDevOrderGroup group;
  group.offset = offset;
  group.type = TRY(reader.U32());
  const uint16_t length = TRY(reader.U16());
  if (length < kLengthFieldSize || length % sizeof(uint16_t) != 0) return EFI_BAD_BUFFER_SIZE;
  group.entries = ToElements<uint16_t>(TRY(reader.Bytes(length - kLengthFieldSize)));
  return group;
}

Bytes Serialize(const LegacyDevOrderGroup& group) {
  const ByteView entries = ElementBytes(group.entries);
  return ByteWriter()
      .U32(group.type)
      .U16(static_cast<uint16_t>(kLengthFieldSize + entries.size()))
      .Append(entries)
      .Take();
}

}  // namespace

bool LegacyDevOrderGroup::Contains(uint16_t entry) const {
  return std::ranges::find(entries, entry) != entries.end();
}

std::optional<LegacyDevOrderGroup> ReadLegacyGroup(ByteView value, size_t offset) {
  Result<LegacyDevOrderGroup> group = ParseGroup(value, offset);
  if (!group) return std::nullopt;
  return *std::move(group);
}

std::vector<LegacyDevOrderGroup> ReadLegacyGroups(ByteView value) {
  std::vector<LegacyDevOrderGroup> groups;
  size_t offset = 0;
  while (std::optional<LegacyDevOrderGroup> group = ReadLegacyGroup(value, offset)) {
    offset += group->byte_size();
    groups.push_back(*std::move(group));
  }
  return groups;
}

size_t AppendLegacyGroup(Bytes& value, const LegacyDevOrderGroup& group) {
  const size_t offset = value.size();
  Append(value, Serialize(group));
  return offset;
}

void RewriteLegacyGroup(Bytes& value, const LegacyDevOrderGroup& group) {
  if (auto place = Slice(MutableByteView(value), group.offset, group.byte_size())) {
    CopyBytes(*place, Serialize(group));
  }
}

}  // namespace vorq
