// A firmware volume, as Firmware Volume 2 shows it.
#pragma once

#include <vector>

#include "fake/service.h"
#include "uefi/abi/firmware_volume.h"

namespace vorq::fake {

// The file that the image under test was loaded from, in Firmware::volume().
inline constexpr EFI_GUID kImageFile = "5e7a9f10-3c42-4d6b-9a81-0f2b7c64d1e3"_guid;

class Volume {
 public:
  explicit Volume(uint8_t number);

  // `content` is the section without its common header, so a freeform one starts with its GUID.
  void AddSection(const EFI_GUID& file, EFI_SECTION_TYPE type, ByteView content,
                  EFI_FV_FILETYPE file_type = EFI_FV_FILETYPE_FREEFORM);
  void AddFreeformSection(const EFI_GUID& file, const EFI_GUID& subtype, ByteView content);
  void AddRawFile(const EFI_GUID& file, ByteView content);
  void RemoveFile(const EFI_GUID& file);

  EFI_HANDLE handle() const { return handle_; }
  void Install();

  EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                      uint32_t* attributes, uint32_t* authentication) const;
  EFI_STATUS ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
                         void** buffer, size_t* size, uint32_t* authentication) const;
  EFI_STATUS GetNextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name, uint32_t* attributes,
                         size_t* size) const;

 private:
  struct Section {
    EFI_SECTION_TYPE type;
    Bytes content;
  };
  struct File {
    EFI_GUID name;
    EFI_FV_FILETYPE type;
    std::vector<Section> sections;
    Bytes content;
  };

  Bound<EFI_FIRMWARE_VOLUME2_PROTOCOL, Volume> protocol_{this};
  uint8_t number_;
  EFI_HANDLE handle_ = nullptr;
  std::vector<File> files_;
};

}  // namespace vorq::fake
