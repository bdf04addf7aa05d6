#include "engine/values/user_defaults_blob.h"

#include <array>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "contracts/setup_database.h"

namespace vorq::engine {
namespace {

using NameField = std::array<char16_t, kRecordNameUnits>;

Result<UserDefaultsEntry> ReadEntry(ByteReader& reader) {
  UserDefaultsEntry entry;
  entry.index = TRY(reader.U32());
  const uint16_t size = TRY(reader.U16());
  entry.guid = TRY(reader.Guid());
  entry.name = Utf16FromBytes(TRY(reader.Bytes(sizeof(NameField))));
  entry.value = TRY(reader.Bytes(size));
  return entry;
}

}  // namespace

Bytes BuildUserDefaultsBlob(std::span<const UserDefaultsEntry> entries) {
  ByteWriter blob;
  blob.U32(entries.size());
  for (const UserDefaultsEntry& entry : entries) {
    const ByteView value = entry.value.size() <= UINT16_MAX ? entry.value : ByteView();
    NameField name;
    CopyToField(name, entry.name);
    blob.U32(entry.index).U16(value.size()).Write(entry.guid).Write(name).Append(value);
  }
  return blob.Take();
}

std::vector<UserDefaultsEntry> ParseUserDefaultsBlob(ByteView blob) {
  ByteReader reader(blob);
  const uint32_t count = reader.U32().ValueOr(0);
  std::vector<UserDefaultsEntry> entries;
  while (entries.size() < count) {
    Result<UserDefaultsEntry> entry = ReadEntry(reader);
    if (!entry) break;
    entries.push_back(*std::move(entry));
  }
  return entries;
}

}  // namespace vorq::engine
