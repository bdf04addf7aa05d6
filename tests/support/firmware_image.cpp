#include "support/firmware_image.h"

#include <lzma.h>

#include "base/byte_writer.h"
#include "contracts/flash_update.h"

namespace vorq::test {
namespace {

constexpr uint8_t kErased = 0xFF;
constexpr uint8_t kDataValid = 0xF8;

}  // namespace

Bytes Joined(Parts parts, size_t alignment) {
  Bytes all;
  for (const ByteView part : parts) {
    all.resize(AlignUp(all.size(), alignment), kErased);
    Append(all, part);
  }
  return all;
}

Bytes Section(EFI_SECTION_TYPE type, ByteView data) {
  EFI_COMMON_SECTION_HEADER header = {.Size = {}, .Type = type};
  StoreUnsigned(header.Size, sizeof(header) + data.size());
  return Joined({BytesOf(header), data});
}

Bytes GuidedSection(const EFI_GUID& guid, ByteView data) {
  ByteWriter body;
  body.Write(guid).U16(sizeof(EFI_GUID_DEFINED_SECTION));
  body.U16(EFI_GUIDED_SECTION_PROCESSING_REQUIRED).Append(data);
  return Section(EFI_SECTION_GUID_DEFINED, body.View());
}

Bytes CompressionSection(uint8_t method, ByteView stream) {
  return Section(EFI_SECTION_COMPRESSION, ByteWriter().U32(0).U8(method).Append(stream).View());
}

Bytes LzmaStream(ByteView plain, bool with_size) {
  constexpr size_t kSizeOffset = 5;
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 0);
  lzma_stream encoder = {};
  Require(lzma_alone_encoder(&encoder, &options) == LZMA_OK, "no LZMA encoder");
  Bytes stream(2 * plain.size() + kKiB);
  encoder.next_in = plain.data();
  encoder.avail_in = plain.size();
  encoder.next_out = stream.data();
  encoder.avail_out = stream.size();
  Require(lzma_code(&encoder, LZMA_FINISH) == LZMA_STREAM_END, "compression failed");
  stream.resize(encoder.total_out);
  lzma_end(&encoder);
  if (with_size) WriteAt(stream, kSizeOffset, uint64_t{plain.size()});
  return stream;
}

Bytes File(const EFI_GUID& name, EFI_FV_FILETYPE type, Parts sections) {
  const Bytes data = Joined(sections, 4);
  EFI_FFS_FILE_HEADER header = {name, 0, type, 0, {}, kDataValid};
  StoreUnsigned(header.Size, sizeof(header) + data.size());
  return Joined({BytesOf(header), data});
}

Bytes VolumeFile(ByteView section) {
  return File({}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, {section});
}

Bytes Volume(Parts files, size_t header_size) {
  Bytes volume = Joined({Bytes(header_size), Joined(files, 8), Bytes(32, kErased)}, 8);
  EFI_FIRMWARE_VOLUME_HEADER header = {};
  header.FvLength = volume.size();
  header.Signature = EFI_FVH_SIGNATURE;
  header.HeaderLength = static_cast<uint16_t>(header_size);
  WriteAt(volume, 0, header);
  return volume;
}

Bytes Capsule(ByteView image) {
  Bytes capsule = Joined({Bytes(kCapsuleHeaderSize), image});
  const auto size = static_cast<uint32_t>(capsule.size());
  WriteAt(capsule, 0,
          FirmwareCapsuleHeader{{FirmwareCapsuleHeader::kGuid, kCapsuleHeaderSize, 0, size},
                                kCapsuleHeaderSize});
  return capsule;
}

}  // namespace vorq::test
