#include "update/image/capsule.h"

#include "contracts/flash_update.h"
#include "uefi/hob.h"

namespace vorq::update {
namespace {

bool HasGuid(const CapsuleHeader& header, const EFI_GUID& guid) {
  return SameBytes(BytesOf(header).first(sizeof(guid)), BytesOf(guid));
}

Result<ByteView> FirmwareCapsuleIn(const EFI_HOB_UEFI_CAPSULE& hob, const EFI_GUID& outer_guid) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return UnwrapStagedCapsule(ViewOf(reinterpret_cast<const void*>(hob.BaseAddress), hob.Length),
                             outer_guid);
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

}  // namespace vorq::update
