#include "update/net/zip.h"

#include "base/byte_reader.h"
#include "uefi/firmware.h"
#include "update/net/inflate.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr size_t kCrcOffset = 14;
// A match of 258 bytes takes at least two bits.
constexpr uint64_t kBestDeflateRatio = 1032;

struct PackedEntry {
  uint32_t crc;
  uint32_t size;
  ByteView name;
  ByteView deflated;
};

Result<PackedEntry> ReadFirstEntry(ByteView archive) {
  ByteReader reader(archive);
  if (TRY(reader.U32()) != kLocalHeaderSignature) return EFI_UNSUPPORTED;
  TRY(reader.Seek(kCrcOffset));
  PackedEntry entry;
  entry.crc = TRY(reader.U32());
  const uint32_t deflated_size = TRY(reader.U32());
  entry.size = TRY(reader.U32());
  const uint16_t name_size = TRY(reader.U16());
  const uint16_t extra_size = TRY(reader.U16());
  entry.name = TRY(reader.Bytes(name_size));
  TRY(reader.Skip(extra_size));
  entry.deflated = TRY(reader.Bytes(deflated_size));
  if (entry.name.empty() || entry.size > deflated_size * kBestDeflateRatio) return EFI_UNSUPPORTED;
  return entry;
}

}  // namespace

Result<ZipEntry> UnzipRom(ByteView archive) {
  const Result<PackedEntry> entry = ReadFirstEntry(archive);
  if (!entry) return EFI_CRC_ERROR;
  Buffer content = TRY(Buffer::Allocate(entry->size));
  const Inflated inflated = Inflate(entry->deflated, content);
  if (inflated.result != InflateResult::Done || inflated.produced != content.size()) {
    return EFI_CRC_ERROR;
  }
  uint32_t crc = 0;
  if (content.empty() ||
      Failed(uefi::BootServices().CalculateCrc32(content.data(), content.size(), &crc)) ||
      crc != entry->crc) {
    NetDebugPrint("Check CRC32 error: %x != %x\n", entry->crc, crc);
    return EFI_CRC_ERROR;
  }
  return ZipEntry{std::string(entry->name.begin(), entry->name.end()), std::move(content)};
}

}  // namespace vorq::net
