#include "update/net/zip.h"

#include "base/byte_reader.h"
#include "uefi/firmware.h"
#include "update/net/inflate.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr size_t kFlagsOffset = 6;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kLongestComment = UINT16_MAX;
// In the end record.
constexpr size_t kCentralDirectoryOffset = 16;
constexpr size_t kCommentSizeOffset = 20;
// In a central record: what precedes the CRC, and what lies between the comment length and the
// local header's offset.
constexpr size_t kCentralFieldsBeforeCrc = 12;
constexpr size_t kCentralFieldsBeforeOffset = 8;
// A writer that could not seek back, to a pipe say, leaves the local header's CRC and sizes at 0.
constexpr uint16_t kSizesFollowData = 1 << 3;
// A match of 258 bytes takes at least two bits.
constexpr uint64_t kBestDeflateRatio = 1032;

enum class Method : uint16_t { Stored = 0, Deflated = 8 };

struct Sizes {
  uint32_t crc;
  uint32_t packed_size;
  uint32_t size;
};

struct PackedEntry {
  Method method;
  Sizes sizes;
  ByteView name;
  ByteView packed;
};

Result<Sizes> ReadSizes(ByteReader& reader) {
  return Sizes{TRY(reader.U32()), TRY(reader.U32()), TRY(reader.U32())};
}

// The end record is the last thing in the archive, followed only by its comment.
Result<size_t> FindCentralDirectory(ByteView archive) {
  if (archive.size() < kEndRecordSize) return EFI_NOT_FOUND;
  const size_t last = archive.size() - kEndRecordSize;
  for (size_t offset = last;; --offset) {
    if (TRY(ReadAt<uint32_t>(archive, offset)) == kEndRecordSignature &&
        TRY(ReadAt<uint16_t>(archive, offset + kCommentSizeOffset)) == last - offset) {
      return TRY(ReadAt<uint32_t>(archive, offset + kCentralDirectoryOffset));
    }
    if (offset == 0 || last - offset == kLongestComment) return EFI_NOT_FOUND;
  }
}

// The central directory's record of the entry whose local header opens the archive.
Result<Sizes> ReadCentralSizes(ByteView archive) {
  ByteReader reader(archive);
  TRY(reader.Seek(TRY(FindCentralDirectory(archive))));
  while (TRY(reader.U32()) == kCentralHeaderSignature) {
    TRY(reader.Skip(kCentralFieldsBeforeCrc));
    const Sizes sizes = TRY(ReadSizes(reader));
    const size_t variable_size = size_t{TRY(reader.U16())} + TRY(reader.U16()) + TRY(reader.U16());
    TRY(reader.Skip(kCentralFieldsBeforeOffset));
    if (TRY(reader.U32()) == 0) return sizes;
    TRY(reader.Skip(variable_size));
  }
  return EFI_NOT_FOUND;
}

Result<PackedEntry> ReadFirstEntry(ByteView archive) {
  ByteReader reader(archive);
  if (TRY(reader.U32()) != kLocalHeaderSignature) return EFI_UNSUPPORTED;
  TRY(reader.Seek(kFlagsOffset));
  const uint16_t flags = TRY(reader.U16());
  PackedEntry entry;
  entry.method = TRY(reader.Read<Method>());
  TRY(reader.Skip(sizeof(uint16_t) + sizeof(uint16_t)));  // The time and the date.
  entry.sizes = TRY(ReadSizes(reader));
  if ((flags & kSizesFollowData) != 0) entry.sizes = TRY(ReadCentralSizes(archive));
  const uint16_t name_size = TRY(reader.U16());
  const uint16_t extra_size = TRY(reader.U16());
  entry.name = TRY(reader.Bytes(name_size));
  TRY(reader.Skip(extra_size));
  entry.packed = TRY(reader.Bytes(entry.sizes.packed_size));
  if (entry.name.empty()) return EFI_UNSUPPORTED;
  return entry;
}

Result<Buffer> Unpack(const PackedEntry& entry) {
  const Sizes& sizes = entry.sizes;
  switch (entry.method) {
    case Method::Stored:
      if (sizes.size != sizes.packed_size) return EFI_UNSUPPORTED;
      return Buffer::CopyOf(entry.packed);
    case Method::Deflated: {
      if (sizes.size > sizes.packed_size * kBestDeflateRatio) return EFI_UNSUPPORTED;
      Buffer content = TRY(Buffer::Allocate(sizes.size));
      const Inflated inflated = Inflate(entry.packed, content);
      if (inflated.result != InflateResult::Done || inflated.produced != content.size()) {
        return EFI_UNSUPPORTED;
      }
      return content;
    }
  }
  NetDebugPrint("Unsupported compression method %d\n", std::to_underlying(entry.method));
  return EFI_UNSUPPORTED;
}

}  // namespace

Result<ZipEntry> UnzipRom(ByteView archive) {
  const Result<PackedEntry> entry = ReadFirstEntry(archive);
  if (!entry) return EFI_CRC_ERROR;
  Result<Buffer> content = Unpack(*entry);
  if (!content) return content.Status() == EFI_OUT_OF_RESOURCES ? content.Status() : EFI_CRC_ERROR;
  uint32_t crc = 0;
  if (content->empty() ||
      Failed(uefi::BootServices().CalculateCrc32(content->data(), content->size(), &crc)) ||
      crc != entry->sizes.crc) {
    NetDebugPrint("Check CRC32 error: %x != %x\n", entry->sizes.crc, crc);
    return EFI_CRC_ERROR;
  }
  return ZipEntry{std::string(entry->name.begin(), entry->name.end()), std::move(*content)};
}

}  // namespace vorq::net
