#include "uefi/firmware_volume.h"

#include "uefi/protocol.h"

namespace vorq::uefi {

Result<PoolBytes> ReadSection(EFI_HANDLE volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                              size_t instance) {
  auto* reader = TRY(HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume));
  PoolPtr<uint8_t> data;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(reader->ReadSection(reader, &file, type, instance, OutPtr(data), &size, &authentication));
  return PoolBytes(std::move(data), size);
}

Result<PoolBytes> ReadRawSectionFromFv(const EFI_GUID& file) {
  for (EFI_HANDLE volume : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
    Result<PoolBytes> section = ReadSection(volume, file, EFI_SECTION_RAW);
    if (section || section.Status() == EFI_BUFFER_TOO_SMALL) return section;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::uefi
