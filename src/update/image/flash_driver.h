// Hands the flashing over to the driver inside a new image, and takes it back.
#pragma once

#include <vector>

#include "base/scope.h"
#include "contracts/flash_update.h"
#include "uefi/protocol.h"
#include "update/firmware_identity.h"

namespace vorq::update {

// The firmware that a flash driver says it belongs to.
FirmwareIdentity IdentityOf(const FlashUpdateProtocol& flash);

// EFI_UNSUPPORTED when the driver does not accept the image.
EFI_STATUS VerifyBiosImage(ByteView image, FlashUpdateProtocol& flash);

// While this lives, the image's driver stands in for the running firmware's. Afterwards the latter
// is back, to judge the next image.
class ImageFlashDriver : Pinned {
 public:
  ~ImageFlashDriver();

  // Nothing in the image is parsed or run before the running firmware's driver, if there is one,
  // has accepted it; the image's own driver must then accept it too. EFI_SECURITY_VIOLATION for an
  // image that is refused, and another error for one without a driver that starts.
  EFI_STATUS Admit(ByteView file);

  // These require that Admit has succeeded. The file must still exist.
  FlashUpdateProtocol& Protocol() const { return *flash_; }
  // EFI_UNSUPPORTED on failure, and the protocol's info then has the reason.
  EFI_STATUS Flash(FlashUpdateProtocol::Progress progress) const;

 private:
  struct Displaced {
    EFI_HANDLE handle;
    void* interface;
    uefi::InstalledProtocol placeholder;
  };

  EFI_STATUS LoadFlashDriverFromImage();
  EFI_STATUS DisplaceRunningDriver();

  ByteView image_;
  std::vector<Displaced> displaced_;
  EFI_HANDLE started_ = nullptr;
  // Where the started driver put its interface.
  std::vector<EFI_HANDLE> started_handles_;
  FlashUpdateProtocol* flash_ = nullptr;
};

}  // namespace vorq::update
