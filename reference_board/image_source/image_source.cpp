#include "reference_board/image_source/image_source.h"

#include "base/byte_reader.h"
#include "uefi/firmware_volume.h"

namespace vorq::board {
namespace {

struct IndexEntry {
  uint32_t id;
  uint32_t offset;
  uint32_t size;
};

Result<ByteView> FindPicture(ByteView package, uint16_t id) {
  ByteReader index(package);
  for (uint32_t left = TRY(index.U32()); left > 0; --left) {
    const IndexEntry entry = TRY(index.Read<IndexEntry>());
    if (entry.id == id) return Slice(package, entry.offset, entry.size);
  }
  return EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS ImageSource::Start() {
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

ImageSourceProtocol ImageSource::MakeProtocol() {
  return {
      .Begin = [](const EFI_GUID* package) { return Get().Load(package); },
      .GetImage = [](auto... arguments) { return Get().GetImage(arguments...); },
      .End =
          [](const EFI_GUID* /*package*/) {
            Get().package_ = {};
            return EFI_SUCCESS;
          },
      // Every frame is filed under its own id.
      .GetFrame =
          [](const EFI_GUID* package, uint16_t id, uint64_t frame_count, uint64_t frame,
             const void** data, size_t* size) {
            return frame < frame_count ? Get().GetImage(package, id, data, size) : EFI_NOT_FOUND;
          },
  };
}

EFI_STATUS ImageSource::Load(const EFI_GUID* package) {
  if (package == nullptr || *package != kSetupImagePackage) return EFI_NOT_FOUND;
  if (package_.size() == 0) package_ = TRY(uefi::ReadRawSectionFromFv(kFile));
  return EFI_SUCCESS;
}

EFI_STATUS ImageSource::GetImage(const EFI_GUID* package, uint16_t id, const void** data,
                                 size_t* size) {
  TRY(Load(package));
  const ByteView picture = TRY(FindPicture(package_, id));
  *data = picture.data();
  *size = picture.size();
  return EFI_SUCCESS;
}

}  // namespace vorq::board
