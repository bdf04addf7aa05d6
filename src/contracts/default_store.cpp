#include "contracts/default_store.h"

#include <numeric>

#include "base/byte_reader.h"

namespace vorq {
namespace {

constexpr size_t kHeaderSize = 10;
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint32_t kNoNewerRecord = 0xFFFFFF;

constexpr uint8_t kInUse = 0x80;
constexpr uint8_t kExtendedHeader = 0x10;
constexpr uint8_t kDataOnly = 0x08;
constexpr uint8_t kGuidInRecord = 0x04;
constexpr uint8_t kAsciiName = 0x02;
constexpr uint8_t kFreeSpace = 0xFF;

// The extended header closes a record: attributes first, its own 16-bit size last.
constexpr size_t kSmallestExtendedHeader = 3;
constexpr uint8_t kChecksumPresent = 0x01;

struct DefaultStoreRecord {
  bool Has(uint8_t flag) const { return (flags & flag) != 0; }

  size_t offset = 0;
  uint32_t signature = 0;
  uint16_t size = 0;
  uint32_t next = 0;
  uint8_t flags = 0;
  ByteView body;  // All that follows the header.
};

struct RecordContents {
  EFI_GUID guid = {};
  String name;
  ByteView data;
};

// Fails where the size is not plausible, and so where no further record can be found.
Result<DefaultStoreRecord> ReadRecord(ByteView image, size_t offset) {
  ByteReader reader(image);
  TRY(reader.Seek(offset));
  DefaultStoreRecord record = {.offset = offset};
  record.signature = TRY(reader.U32());
  record.size = TRY(reader.U16());
  record.next = TRY(reader.U24());
  record.flags = TRY(reader.U8());
  if (record.size == kErasedSize || record.size <= kHeaderSize) return EFI_VOLUME_CORRUPTED;
  record.body = TRY(reader.Bytes(record.size - kHeaderSize));
  return record;
}

Result<ByteView> ExtendedHeaderOf(const DefaultStoreRecord& record) {
  if (!record.Has(kExtendedHeader)) return ByteView();
  const size_t size = TRY(ReadAt<uint16_t>(record.body, record.body.size() - sizeof(uint16_t)));
  if (size < kSmallestExtendedHeader || size > record.body.size()) return EFI_VOLUME_CORRUPTED;
  return record.body.last(size);
}

// The link is left out of the sum: it is written later than the rest of the record.
uint8_t Checksum(const DefaultStoreRecord& record) {
  const ByteView size = BytesOf(record.size);
  return std::accumulate(record.body.begin(), record.body.end(), size[0] + size[1] + record.flags);
}

bool DefaultStoreRecordIsValid(ByteView image, const DefaultStoreRecord& record) {
  if (record.signature != kDefaultStoreSignature || record.flags == kFreeSpace) return false;
  const bool link_is_inside =
      record.next >= record.size && record.next < image.size() - record.offset;
  if (record.next != kNoNewerRecord && !link_is_inside) return false;
  const Result<ByteView> extended = ExtendedHeaderOf(record);
  if (!extended) return false;
  const bool has_checksum = !extended->empty() && (extended->front() & kChecksumPresent) != 0;
  return !record.Has(kInUse) || !has_checksum || Checksum(record) == 0;
}

Result<EFI_GUID> ReadGuid(ByteView image, const DefaultStoreRecord& record, ByteReader& reader) {
  if (record.Has(kGuidInRecord)) return reader.Guid();
  const size_t distance_from_end = (TRY(reader.U8()) + 1) * sizeof(EFI_GUID);
  if (distance_from_end > image.size()) return EFI_VOLUME_CORRUPTED;
  return ReadAt<EFI_GUID>(image.last(distance_from_end));
}

Result<RecordContents> ReadContents(ByteView image, const DefaultStoreRecord& record) {
  ByteReader reader(record.body.first(record.body.size() - TRY(ExtendedHeaderOf(record)).size()));
  RecordContents contents;
  if (!record.Has(kDataOnly)) {
    contents.guid = TRY(ReadGuid(image, record, reader));
    contents.name = record.Has(kAsciiName) ? Widen(TRY(reader.TerminatedAscii()))
                                           : TRY(reader.TerminatedUtf16());
  }
  contents.data = reader.Rest();
  return contents;
}

bool DefaultStoreRecordMatches(ByteView image, const DefaultStoreRecord& record, StringView name,
                               const EFI_GUID& guid) {
  if (!record.Has(kInUse) || record.Has(kDataOnly)) return false;
  const Result<RecordContents> contents = ReadContents(image, record);
  return contents && contents->name == name && contents->guid == guid;
}

Result<DefaultStoreRecord> DefaultStoreFind(ByteView image, StringView name, const EFI_GUID& guid) {
  for (auto record = ReadRecord(image, 0); record;
       record = ReadRecord(image, record->offset + record->size)) {
    if (DefaultStoreRecordMatches(image, *record, name, guid) &&
        DefaultStoreRecordIsValid(image, *record)) {
      return record;
    }
  }
  return EFI_NOT_FOUND;
}

// Links only lead forwards, so the chain ends.
Result<ByteView> DefaultStoreChainData(ByteView image, DefaultStoreRecord record) {
  while (record.next != kNoNewerRecord) {
    const Result<DefaultStoreRecord> newer = ReadRecord(image, record.offset + record.next);
    if (!newer || !DefaultStoreRecordIsValid(image, *newer) || !ReadContents(image, *newer)) break;
    record = *newer;
  }
  return TRY(ReadContents(image, record)).data;
}

}  // namespace

Result<ByteView> DefaultStoreRead(ByteView image, StringView name, const EFI_GUID& guid) {
  return DefaultStoreChainData(image, TRY(DefaultStoreFind(image, name, guid)));
}

}  // namespace vorq
