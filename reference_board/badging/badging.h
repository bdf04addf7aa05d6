// The board's badge in the corner of the logo screen.
#pragma once

#include "contracts/post_pictures.h"
#include "uefi/protocol.h"

namespace vorq::board {

// No badge is offered in native resolution, where it would be enlarged like the logo.
class Badging {
 public:
  EFI_STATUS Start();

 private:
  static EFI_STATUS GetImage(OemBadgingProtocol* self, uint32_t* instance, BadgeFormat* format,
                             uint8_t** data, size_t* size, Placement* placement, size_t* x,
                             size_t* y);

  OemBadgingProtocol protocol_ = {GetImage};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
