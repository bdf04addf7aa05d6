#include "update/image/image_search.h"

#include <algorithm>

#include "base/build_settings.h"
#include "base/byte_reader.h"
#include "base/scope.h"
#include "contracts/flash_update.h"
#include "uefi/hob.h"
#include "uefi/protocol.h"
#include "update/image/lzma.h"

namespace vorq::update {
namespace {

constexpr size_t kVolumeStep = 4 * kKiB;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
constexpr uint8_t kFreeSpace = 0xFF;
constexpr uint32_t kErasedWord = 0xFFFFFFFF;
constexpr uint32_t kExtendedSectionSize = 0xFFFFFF;

bool HasGuid(const CapsuleHeader& header, const EFI_GUID& guid) {
  return SameBytes(BytesOf(header).first(sizeof(guid)), BytesOf(guid));
}

Result<ByteView> FirmwareCapsuleIn(const EFI_HOB_UEFI_CAPSULE& hob, const EFI_GUID& outer_guid) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return UnwrapStagedCapsule(ViewOf(reinterpret_cast<const void*>(hob.BaseAddress), hob.Length),
                             outer_guid);
}

Result<ByteView> Inside(ByteView block, size_t start, size_t end) {
  if (start > end || end > block.size()) return EFI_VOLUME_CORRUPTED;
  return block.subspan(start, end - start);
}

Result<size_t> FirstFileOffset(ByteView volume) {
  const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume);
  if (!header || header->HeaderLength < sizeof(*header)) return EFI_VOLUME_CORRUPTED;
  size_t end = header->HeaderLength;
  if (header->ExtHeaderOffset != 0) {
    const auto extended = ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header->ExtHeaderOffset);
    if (!extended) return EFI_VOLUME_CORRUPTED;
    end = size_t{header->ExtHeaderOffset} + extended->ExtHeaderSize;
  }
  if (end > volume.size()) return EFI_VOLUME_CORRUPTED;
  return AlignUp(end, kFileAlignment);
}

// EFI_NOT_FOUND at the end of the volume's files.
Result<FfsFile> ReadFile(ByteView volume, size_t offset) {
  const auto header = ReadAt<EFI_FFS_FILE_HEADER>(volume, offset);
  if (!header || header->State == kFreeSpace) return EFI_NOT_FOUND;
  size_t header_size = sizeof(*header);
  size_t size = LoadUnsigned(header->Size);
  if ((header->Attributes & FFS_ATTRIB_LARGE_FILE) != 0) {
    size = ReadAt<uint32_t>(volume, offset + header_size).ValueOr(0);
    header_size += sizeof(uint64_t);
  }
  if (size < sizeof(*header)) return EFI_NOT_FOUND;
  return FfsFile{header->Name, header->Type, size,
                 TRY(Inside(volume, offset + header_size, offset + size))};
}

// EFI_NOT_FOUND at the end of the sections.
Result<FfsSection> ReadSection(ByteView sections, size_t offset) {
  if (ReadAt<uint32_t>(sections, offset).ValueOr(kErasedWord) == kErasedWord) return EFI_NOT_FOUND;
  ByteReader reader(sections.subspan(offset));
  size_t size = *reader.U24();
  const EFI_SECTION_TYPE type = *reader.U8();
  if (size == kExtendedSectionSize) size = reader.U32().ValueOr(0);
  const ByteView data = TRY(Inside(sections, offset + reader.Offset(), offset + size));
  return FfsSection{type, sections.subspan(offset, size), data};
}

Result<Buffer> DecodeStandard(EFI_DECOMPRESS_PROTOCOL& decoder, ByteView data, size_t limit) {
  const auto size = static_cast<uint32_t>(data.size());
  uint32_t output_size = 0;
  uint32_t scratch_size = 0;
  TRY(decoder.GetInfo(&decoder, data.data(), size, &output_size, &scratch_size));
  if (output_size > limit) return EFI_OUT_OF_RESOURCES;
  Buffer output = TRY(Buffer::Allocate(output_size));
  Buffer scratch = TRY(Buffer::Allocate(scratch_size));
  TRY(decoder.Decompress(&decoder, data.data(), size, output.data(), output_size, scratch.data(),
                         scratch_size));
  return output;
}

bool IsSectionExtractor(const EFI_GUID& guid) {
  return std::ranges::find(settings::kSectionExtractors, guid) !=
         std::end(settings::kSectionExtractors);
}

}  // namespace

Result<ByteView> UnwrapStagedCapsule(ByteView block, const EFI_GUID& outer_guid) {
  if (const auto outer = TRY(ReadAt<CapsuleHeader>(block)); HasGuid(outer, outer_guid)) {
    block = TRY(Slice(block, outer.header_size, block.size() - outer.header_size));
  }
  if (!HasGuid(TRY(ReadAt<CapsuleHeader>(block)), FirmwareCapsuleHeader::kGuid)) {
    return EFI_NOT_FOUND;
  }
  return CheckCapsuleSize(block);
}

Result<ByteView> CheckCapsuleSize(ByteView file) {
  const CapsuleHeader header = TRY(ReadAt<FirmwareCapsuleHeader>(file)).common;
  if (!HasGuid(header, FirmwareCapsuleHeader::kGuid)) return file;
  if (header.capsule_image_size < sizeof(FirmwareCapsuleHeader)) return EFI_BAD_BUFFER_SIZE;
  return Slice(file, 0, header.capsule_image_size);
}

Result<ByteView> SkipCapsuleHeader(ByteView image) {
  const Result<FirmwareCapsuleHeader> header = ReadAt<FirmwareCapsuleHeader>(image);
  if (!header || !HasGuid(header->common, FirmwareCapsuleHeader::kGuid) ||
      header->common.capsule_image_size != image.size()) {
    return image;
  }
  return Slice(image, header->image_offset, image.size() - header->image_offset);
}

std::optional<ByteView> FindStagedCapsule() {
  const Result<const EFI_HOB_HANDOFF_INFO_TABLE*> list = uefi::GetHobList();
  if (!list) return std::nullopt;
  const EFI_GUID outer_guid =
      uefi::ReadVariableAs<EFI_GUID>(kOuterCapsuleGuidKey).ValueOr(kOuterCapsuleGuid);
  for (auto hob = uefi::FindNextCapsuleHob((*list)->Header); hob;
       hob = uefi::FindNextCapsuleHob((*hob)->Header)) {
    if (const Result<ByteView> capsule = FirmwareCapsuleIn(**hob, outer_guid)) return *capsule;
  }
  return std::nullopt;
}

Result<FfsFile> ImageSearch::FindFfsFile(ByteView image, const EFI_GUID& name) {
  const ScopedValue deeper(depth_, depth_ + 1);
  if (depth_ > kMaxDepth) return EFI_VOLUME_CORRUPTED;
  EFI_STATUS failure = EFI_NOT_FOUND;
  size_t offset = 0;
  while (const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(image, offset)) {
    if (header->Signature != EFI_FVH_SIGNATURE) {
      offset += kVolumeStep;
      continue;
    }
    const Result<ByteView> volume = Slice(image, offset, header->FvLength);
    if (!volume || volume->size() < sizeof(*header)) return EFI_VOLUME_CORRUPTED;
    Result<FfsFile> file = FindInVolume(*volume, name);
    if (file) return file;
    if (file.Status() != EFI_NOT_FOUND) failure = file.Status();
    offset += volume->size();
  }
  return failure;
}

Result<FfsFile> ImageSearch::FindInVolume(ByteView volume, const EFI_GUID& name) {
  EFI_STATUS failure = EFI_NOT_FOUND;
  for (size_t offset = TRY(FirstFileOffset(volume));;) {
    Result<FfsFile> file = ReadFile(volume, offset);
    if (!file) return file.Status() == EFI_NOT_FOUND ? failure : file.Status();
    if (file->name == name) return file;
    if (file->type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE) {
      Result<FfsFile> nested = FindInVolumeFile(*file, name);
      if (nested) return nested;
      failure = nested.Status();
    }
    offset += AlignUp(file->size, kFileAlignment);
  }
}

Result<FfsFile> ImageSearch::FindInVolumeFile(const FfsFile& file, const EFI_GUID& name) {
  return FindFfsFile(TRY(FindFfsSection(file.data, EFI_SECTION_FIRMWARE_VOLUME_IMAGE)).data, name);
}

Result<FfsSection> ImageSearch::FindFfsSection(ByteView image, const EFI_GUID& name,
                                               EFI_SECTION_TYPE type) {
  const FfsFile file = TRY(FindFfsFile(image, name));
  if (file.type == EFI_FV_FILETYPE_RAW || file.type == EFI_FV_FILETYPE_FFS_PAD) {
    return EFI_NOT_FOUND;
  }
  return FindFfsSection(file.data, type);
}

Result<FfsSection> ImageSearch::FindFfsSection(ByteView sections, EFI_SECTION_TYPE type) {
  const ScopedValue deeper(depth_, depth_ + 1);
  if (depth_ > kMaxDepth) return EFI_VOLUME_CORRUPTED;
  for (size_t offset = 0;;) {
    const FfsSection section = TRY(ReadSection(sections, offset));
    if (section.type == type) return section;
    if (section.type == EFI_SECTION_GUID_DEFINED) {
      if (const Result<ByteView> inner = ExtractSection(section)) {
        return FindFfsSection(*inner, type);
      }
    } else if (section.type == EFI_SECTION_COMPRESSION) {
      if (Result<FfsSection> found = DecompressSection(section, type)) return found;
    }
    offset += AlignUp(section.bytes.size(), kSectionAlignment);
  }
}

Result<FfsSection> ImageSearch::DecompressSection(const FfsSection& section,
                                                  EFI_SECTION_TYPE type) {
  auto* decoder = TRY(uefi::LocateProtocol<EFI_DECOMPRESS_PROTOCOL>());
  ByteReader reader(section.data);
  TRY(reader.Skip(sizeof(uint32_t)));  // The streams give their own output size.
  const uint8_t method = TRY(reader.U8());
  const ByteView data = reader.Rest();
  if (method == EFI_NOT_COMPRESSED) return FindFfsSection(data, type);
  Buffer output =
      TRY(method == EFI_STANDARD_COMPRESSION ? DecodeStandard(*decoder, data, allowance_)
                                             : DecodeLzma(data, allowance_));
  return FindFfsSection(TRY(Keep(std::move(output))), type);
}

Result<ByteView> ImageSearch::ExtractSection(const FfsSection& section) {
  ByteReader reader(section.data);
  const EFI_GUID guid = TRY(reader.Guid());
  const uint16_t data_offset = TRY(reader.U16());
  TRY(reader.U16());  // The attributes are for the extractor.
  if (data_offset > section.bytes.size()) return EFI_VOLUME_CORRUPTED;
  if (!IsSectionExtractor(guid)) return EFI_NOT_FOUND;

  auto* extractor = TRY(uefi::LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(guid));
  void* output = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(extractor->ExtractSection(extractor, section.bytes.data(), &output, &size, &authentication));
  uefi::PoolBytes block(uefi::PoolPtr<uint8_t>(static_cast<uint8_t*>(output)), size);
  if ((authentication & EFI_AUTH_STATUS_TEST_FAILED) != 0) return EFI_SECURITY_VIOLATION;
  return Keep(std::move(block));
}

template <typename Block>
Result<ByteView> ImageSearch::Keep(Block block) {
  const ByteView bytes = ViewOf(block.data(), block.size());
  if (bytes.size() > allowance_) return EFI_OUT_OF_RESOURCES;
  allowance_ -= bytes.size();
  unpacked_.emplace_back(std::move(block));
  return bytes;
}

}  // namespace vorq::update
