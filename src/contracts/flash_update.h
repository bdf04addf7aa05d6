// Firmware capsules, and the flash driver that every firmware image carries inside itself.
#pragma once

#include <cstddef>

#include "uefi/variable.h"

namespace vorq {

// The firmware file whose PE32 section is the image's flash driver.
inline constexpr EFI_GUID kFlashDriverFile = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

struct [[gnu::packed]] CapsuleHeader {
  EFI_GUID guid;
  uint32_t header_size;
  uint32_t flags;
  uint32_t capsule_image_size;  // With the header.
};

struct [[gnu::packed]] FirmwareCapsuleHeader {
  static constexpr EFI_GUID kGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

  CapsuleHeader common;
  uint16_t image_offset;  // From the start of the capsule.
};
static_assert(sizeof(FirmwareCapsuleHeader) == 30);

// A staged firmware capsule may lie inside an outer one. The variable can give that another GUID.
inline constexpr EFI_GUID kOuterCapsuleGuid = "261AF9E7-E010-5519-8C18-19C9E2BFE6B3"_guid;
inline constexpr uefi::VariableKey kOuterCapsuleGuidKey = {
    u"FwUpdCapGuid", "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid};

// The flash driver owns it and all that it points to. Texts are ASCII.
struct [[gnu::packed]] FlashImageInfo {
  uint8_t reserved0[25];
  const char* version_major;
  const char* version_minor;
  uint8_t reserved41[8];
  const char* build_date;
  uint8_t reserved57[4];
  uint32_t* mode;  // The caller sets it before Verify and before Flash.
  const uint32_t* remaining_work;
  const char* model;
  const char* error_text;  // Of the last failure.
};
static_assert(offsetof(FlashImageInfo, version_major) == 25);
static_assert(offsetof(FlashImageInfo, build_date) == 49);
static_assert(offsetof(FlashImageInfo, mode) == 61);
static_assert(offsetof(FlashImageInfo, error_text) == 85);

// Neither function is told the image's size; the caller makes sure that a capsule is complete.
struct FlashUpdateProtocol {
  static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;
  static constexpr uint32_t kUpdateMode = 0x40101;
  static constexpr uint32_t kUpdateFlags = 16;
  static constexpr uint32_t kSuccess = 0;
  using Progress = void (*)();

  uint64_t reserved;
  FlashImageInfo* info;
  uint32_t (*Flash)(const void* image, Progress progress, uint32_t flags);
  uint32_t (*Verify)(const void* image, Progress progress, uint32_t flags,
                     FlashUpdateProtocol* self);
};
static_assert(offsetof(FlashUpdateProtocol, Verify) == 24);

}  // namespace vorq
