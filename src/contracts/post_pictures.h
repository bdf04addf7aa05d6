// Where a board keeps the pictures of POST, and the records that steer them. A picture is a BMP or
// JPEG file.
#pragma once

#include "uefi/abi/types.h"

namespace vorq {

// Firmware files whose raw section is a picture.
inline constexpr EFI_GUID kBootLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
inline constexpr EFI_GUID kTextScreenLogoFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
inline constexpr EFI_GUID kLargeScreenImageFile = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;

// The edges that a picture's coordinates count from. Any higher value is taken as Custom.
enum class Placement : uint32_t {
  LeftTop = 0,
  CentreTop = 1,
  RightTop = 2,
  RightCentre = 3,
  RightBottom = 4,
  CentreBottom = 5,
  LeftBottom = 6,
  LeftCentre = 7,
  Centre = 8,  // A small picture stands a little above the middle, like the logo.
  Custom = 9,
};

enum class BadgeFormat : uint32_t { Bmp = 0, Jpeg = 1 };

// Further pictures, drawn after the boot logo.
struct OemBadgingProtocol {
  static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;

  // Instances count from 0; an error ends them. The caller frees *data to the pool.
  EFI_STATUS (*GetImage)
  (OemBadgingProtocol* self, uint32_t* instance, BadgeFormat* format, uint8_t** data, size_t* size,
   Placement* placement, size_t* x, size_t* y);
};

// A board driver that needs a reset leaves it until the logo has been drawn.
struct ResetRequestRecord {
  static constexpr EFI_GUID kGuid = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

  uint8_t requested;
  uint8_t reset_type;  // An EFI_RESET_TYPE.
};
static_assert(sizeof(ResetRequestRecord) == 2);

}  // namespace vorq
