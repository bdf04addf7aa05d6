#include "update/net/zip.h"

#include <algorithm>
#include <optional>

#include "base/byte_reader.h"
#include "uefi/firmware.h"
#include "update/net/inflate.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kLongestComment = UINT16_MAX;
constexpr size_t kLongestPadding = UINT16_MAX;
// In the end record.
constexpr size_t kEntryCountOffset = 10;
constexpr size_t kCentralDirectoryOffset = 16;
constexpr size_t kCommentSizeOffset = 20;
// The Zip64 locator stands right before the end record and gives the Zip64 end record's offset.
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndRecordOffset = 8;
// In the Zip64 end record.
constexpr size_t kZip64EntryCountOffset = 32;
constexpr size_t kZip64CentralDirectoryOffset = 48;
// In a central record: what precedes the flags, and what lies between the comment length and the
// local header's offset.
constexpr size_t kCentralFieldsBeforeFlags = 4;
constexpr size_t kCentralFieldsBeforeOffset = 8;
constexpr size_t kLocalFieldsBeforeFlags = 2;
// A 32-bit size or offset of this value has its real value in the Zip64 extra field.
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint32_t kInZip64Field = UINT32_MAX;
// A writer that could not seek back, to a pipe say, puts the CRC and sizes behind the data and in
// the central directory, and leaves the local header's at 0.
constexpr uint16_t kSizesFollowData = 1 << 3;
// A match of 258 bytes takes at least two bits.
constexpr uint64_t kBestDeflateRatio = 1032;
// No image comes near what a 32-bit archive can hold.
constexpr uint64_t kLargestContent = UINT32_MAX;
constexpr std::string_view kCapsuleExtension = ".CAP";

enum class Method : uint16_t { Stored = 0, Deflated = 8 };

// What a central record or a local header says of an entry.
struct EntryRecord {
  uint16_t flags = 0;
  Method method = Method::Stored;
  uint32_t crc = 0;
  uint64_t packed_size = 0;
  uint64_t size = 0;
  uint64_t local_offset = 0;
  ByteView name;
};

struct PackedEntry {
  EntryRecord record;
  ByteView packed;
  // The local header's own CRC, where it has one.
  std::optional<uint32_t> local_crc;
};

struct CentralDirectory {
  uint64_t offset;
  uint64_t count;
};

// What central records and local headers share: the fields from the flags to the extra field's
// size, and at their end the name and the extra field.
struct SharedFields {
  EntryRecord record;
  uint16_t name_size;
  uint16_t extra_size;
};

Result<SharedFields> ReadSharedFields(ByteReader& reader, uint32_t signature, size_t before_flags) {
  if (TRY(reader.U32()) != signature) return EFI_NOT_FOUND;
  TRY(reader.Skip(before_flags));
  EntryRecord record;
  record.flags = TRY(reader.U16());
  record.method = TRY(reader.Read<Method>());
  TRY(reader.Skip(sizeof(uint16_t) + sizeof(uint16_t)));  // The time and the date.
  record.crc = TRY(reader.U32());
  record.packed_size = TRY(reader.U32());
  record.size = TRY(reader.U32());
  const uint16_t name_size = TRY(reader.U16());
  return SharedFields{record, name_size, TRY(reader.U16())};
}

// The Zip64 field holds, in this order, each of these whose 32-bit field could not.
EFI_STATUS ReadZip64Values(ByteView extra, EntryRecord& record) {
  ByteReader fields(extra);
  while (!fields.AtEnd()) {
    const uint16_t id = TRY(fields.U16());
    ByteReader field(TRY(fields.Bytes(TRY(fields.U16()))));
    if (id != kZip64ExtraId) continue;
    for (uint64_t* value : {&record.size, &record.packed_size, &record.local_offset}) {
      if (*value == kInZip64Field) *value = TRY(field.U64());
    }
  }
  return EFI_SUCCESS;
}

Result<EntryRecord> ReadNameAndExtra(ByteReader& reader, SharedFields shared) {
  shared.record.name = TRY(reader.Bytes(shared.name_size));
  TRY(ReadZip64Values(TRY(reader.Bytes(shared.extra_size)), shared.record));
  return shared.record;
}

Result<EntryRecord> ReadCentralRecord(ByteReader& reader) {
  SharedFields shared =
      TRY(ReadSharedFields(reader, kCentralHeaderSignature, kCentralFieldsBeforeFlags));
  const uint16_t comment_size = TRY(reader.U16());
  TRY(reader.Skip(kCentralFieldsBeforeOffset));
  shared.record.local_offset = TRY(reader.U32());
  const EntryRecord record = TRY(ReadNameAndExtra(reader, shared));
  TRY(reader.Skip(comment_size));
  return record;
}

// Leaves the reader at the entry's data.
Result<EntryRecord> ReadLocalHeader(ByteReader& reader) {
  return ReadNameAndExtra(
      reader, TRY(ReadSharedFields(reader, kLocalHeaderSignature, kLocalFieldsBeforeFlags)));
}

// The end record is the last thing in the archive but for its comment, and the zeros with which a
// tool that writes in blocks (bsdtar to a pipe) fills the last one.
Result<size_t> FindEndRecord(ByteView archive) {
  if (archive.size() < kEndRecordSize) return EFI_NOT_FOUND;
  const size_t last = archive.size() - kEndRecordSize;
  size_t zeros = 0;
  while (zeros < std::min(last, kLongestPadding) && archive[archive.size() - 1 - zeros] == 0) {
    ++zeros;
  }
  for (size_t offset = last;; --offset) {
    const size_t after = last - offset;
    if (TRY(ReadAt<uint32_t>(archive, offset)) == kEndRecordSignature) {
      const size_t comment_size = TRY(ReadAt<uint16_t>(archive, offset + kCommentSizeOffset));
      if (after >= comment_size && after - comment_size <= zeros) return offset;
    }
    if (offset == 0 || after == kLongestComment + zeros) return EFI_NOT_FOUND;
  }
}

// Where a Zip64 locator precedes the end record, the Zip64 end record's fields are the ones that
// count.
Result<CentralDirectory> FindCentralDirectory(ByteView archive) {
  const size_t end = TRY(FindEndRecord(archive));
  const CentralDirectory directory = {TRY(ReadAt<uint32_t>(archive, end + kCentralDirectoryOffset)),
                                      TRY(ReadAt<uint16_t>(archive, end + kEntryCountOffset))};
  if (end < kZip64LocatorSize ||
      TRY(ReadAt<uint32_t>(archive, end - kZip64LocatorSize)) != kZip64LocatorSignature) {
    return directory;
  }
  const uint64_t zip64_end =
      TRY(ReadAt<uint64_t>(archive, end - kZip64LocatorSize + kZip64EndRecordOffset));
  if (zip64_end > end || TRY(ReadAt<uint32_t>(archive, zip64_end)) != kZip64EndRecordSignature) {
    return EFI_UNSUPPORTED;
  }
  return CentralDirectory{TRY(ReadAt<uint64_t>(archive, zip64_end + kZip64CentralDirectoryOffset)),
                          TRY(ReadAt<uint64_t>(archive, zip64_end + kZip64EntryCountOffset))};
}

bool IsFolder(ByteView name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// A jar puts its manifest folder first, and an archive of one entry packed from a pipe names it
// "-", so the image is found by its name, and else is the first file.
Result<EntryRecord> FindImageRecord(ByteView archive) {
  const Result<CentralDirectory> directory = FindCentralDirectory(archive);
  if (directory.Status() == EFI_NOT_FOUND) {
    ByteReader reader(archive);
    return ReadLocalHeader(reader);
  }
  TRY(directory);
  ByteReader reader(archive);
  TRY(reader.Seek(directory->offset));
  std::optional<EntryRecord> first_file;
  for (uint64_t index = 0; index < directory->count; ++index) {
    const EntryRecord record = TRY(ReadCentralRecord(reader));
    if (HasCapsuleExtension(AsciiFromBytes(record.name))) return record;
    if (!first_file && !IsFolder(record.name)) first_file = record;
  }
  if (!first_file) return EFI_NOT_FOUND;
  return *first_file;
}

Result<PackedEntry> ReadImageEntry(ByteView archive) {
  const EntryRecord listed = TRY(FindImageRecord(archive));
  ByteReader reader(archive);
  TRY(reader.Seek(listed.local_offset));
  const EntryRecord local = TRY(ReadLocalHeader(reader));
  const bool sizes_in_header = (local.flags & kSizesFollowData) == 0;
  if (listed.name.empty() || !SameBytes(local.name, listed.name) || local.method != listed.method ||
      (sizes_in_header && (local.packed_size != listed.packed_size || local.size != listed.size))) {
    NetDebugPrint("Zip local header disagrees with the central directory\n");
    return EFI_UNSUPPORTED;
  }
  return PackedEntry{listed, TRY(reader.Bytes(listed.packed_size)),
                     sizes_in_header ? std::optional(local.crc) : std::nullopt};
}

Result<Buffer> Unpack(const PackedEntry& entry) {
  const EntryRecord& record = entry.record;
  if (record.size > kLargestContent) return EFI_UNSUPPORTED;
  switch (record.method) {
    case Method::Stored:
      if (record.size != record.packed_size) return EFI_UNSUPPORTED;
      return Buffer::CopyOf(entry.packed);
    case Method::Deflated: {
      if (record.size > record.packed_size * kBestDeflateRatio) return EFI_UNSUPPORTED;
      Buffer content = TRY(Buffer::Allocate(record.size));
      const Inflated inflated = Inflate(entry.packed, content);
      if (inflated.result != InflateResult::Done || inflated.produced != content.size()) {
        return EFI_UNSUPPORTED;
      }
      return content;
    }
  }
  NetDebugPrint("Unsupported compression method %d\n", std::to_underlying(record.method));
  return EFI_UNSUPPORTED;
}

}  // namespace

bool HasCapsuleExtension(std::string_view name) {
  return name.size() > kCapsuleExtension.size() &&
         std::ranges::equal(name.substr(name.size() - kCapsuleExtension.size()), kCapsuleExtension,
                            {}, ToUpper<char>);
}

Result<ZipEntry> UnzipRom(ByteView archive) {
  const Result<PackedEntry> entry = ReadImageEntry(archive);
  if (!entry) return EFI_CRC_ERROR;
  Result<Buffer> content = Unpack(*entry);
  if (!content) return content.Status() == EFI_OUT_OF_RESOURCES ? content.Status() : EFI_CRC_ERROR;
  uint32_t crc = 0;
  const bool computed = !content->empty() && Succeeded(uefi::BootServices().CalculateCrc32(
                                                 content->data(), content->size(), &crc));
  // The central directory's CRC, and the local header's where it has one, must both hold.
  for (const uint32_t expected :
       {entry->record.crc, entry->local_crc.value_or(entry->record.crc)}) {
    if (!computed || crc != expected) {
      NetDebugPrint("Check CRC32 error: %x != %x\n", expected, crc);
      return EFI_CRC_ERROR;
    }
  }
  const ByteView name = entry->record.name;
  return ZipEntry{std::string(name.begin(), name.end()), std::move(*content)};
}

}  // namespace vorq::net
