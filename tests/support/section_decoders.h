// The firmware's services for opening sections. Their "compression" stores the data as it is.
#pragma once

#include "base/build_settings.h"
#include "uefi/abi/firmware_volume.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::test {

class SectionExtractor : public EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
 public:
  explicit SectionExtractor(const EFI_GUID& guid = settings::kSectionExtractors[0])
      : EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL{Extract},
        installed_(*uefi::InstalledProtocol::Install(guid, this)) {}

  uint32_t authentication = 0;
  mutable int calls = 0;

 private:
  // Like a real one, it believes the section's header.
  static EFI_STATUS Extract(Self* self, const void* section, void** output, size_t* size,
                            uint32_t* authentication) {
    const auto& extractor = static_cast<const SectionExtractor&>(*self);
    ++extractor.calls;
    const auto header =
        *ReadAt<EFI_GUID_DEFINED_SECTION>(ViewOf(section, sizeof(EFI_GUID_DEFINED_SECTION)));
    const size_t length = LoadUnsigned(header.CommonHeader.Size);
    if (length == 0xFFFFFF) return EFI_UNSUPPORTED;
    uefi::PoolBytes data =
        TRY(uefi::CopyToPool(ViewOf(section, length).subspan(header.DataOffset)));
    *size = data.size();
    *output = data.Release();
    *authentication = extractor.authentication;
    return EFI_SUCCESS;
  }

  uefi::InstalledProtocol installed_;
};

class Decompressor : Pinned {
 private:
  using Self = EFI_DECOMPRESS_PROTOCOL;

  static EFI_STATUS GetInfo(Self* /*self*/, const void* /*source*/, uint32_t size,
                            uint32_t* output_size, uint32_t* scratch_size) {
    *output_size = size;
    *scratch_size = 1;
    return EFI_SUCCESS;
  }
  static EFI_STATUS Decompress(Self* /*self*/, const void* source, uint32_t size, void* output,
                               uint32_t output_size, void* /*scratch*/, uint32_t /*scratch_size*/) {
    CopyBytes({static_cast<uint8_t*>(output), output_size}, ViewOf(source, size));
    return EFI_SUCCESS;
  }

  Self protocol_ = {GetInfo, Decompress};
  uefi::InstalledProtocol installed_ = *uefi::InstalledProtocol::Install(protocol_);
};

}  // namespace vorq::test
