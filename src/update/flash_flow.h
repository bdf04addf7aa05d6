// The one way from a firmware image in memory into the flash chip: load, verify, confirm, flash.
#pragma once

#include <functional>
#include <vector>

#include "base/bytes.h"
#include "base/scope.h"
#include "contracts/flash_update.h"
#include "uefi/protocol.h"
#include "update/firmware_identity.h"

namespace vorq::update {

class KivFlashPage;

enum class ImageSource { Storage, Download, Staged };

// The firmware that a flash driver says it belongs to.
FirmwareIdentity IdentityOf(const FlashUpdateProtocol& flash);

// The running firmware's flash driver: the only judge of an image that nothing has vouched for yet,
// since an image's own driver can vouch only for itself. Null without one.
FlashUpdateProtocol* RunningFlashDriver();

// Hands the flashing over to the driver inside a new image, and takes it back: while this lives,
// the image's driver stands in for the running firmware's. Afterwards the latter
// is back, to judge the next image.
class ImageFlashDriver : Pinned {
 public:
  ~ImageFlashDriver();

  // Nothing in the image is parsed or run before the running firmware's driver has accepted it; the
  // image's own driver must then accept it too. Without a running driver, every image is refused.
  // EFI_SECURITY_VIOLATION for an image that is refused, another error for one without a driver
  // that starts, or when the running driver cannot be taken out of the way.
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

  EFI_STATUS LoadFlashDriverFromImage(const FlashUpdateProtocol& running);
  EFI_STATUS DisplaceRunningDriver(const FlashUpdateProtocol& running);
  // The handles that carry the interface now, but for those that carried it before the start.
  Result<std::vector<EFI_HANDLE>> SearchStartedHandles() const;

  ByteView image_;
  std::vector<Displaced> displaced_;
  EFI_HANDLE started_ = nullptr;
  // Where the started driver put its interface: the only handles that it is taken from again.
  std::vector<EFI_HANDLE> started_handles_;
  FlashUpdateProtocol* flash_ = nullptr;
};

// Resets the machine after a successful update. Otherwise the user has declined or been told why
// not, and the Kiv Flash page is showing. A staged image is flashed without a question.
// `on_admitted` runs once the image has passed every check that flashing makes, before the
// question: what is kept of a download must not be written sooner.
void UpdateFirmware(KivFlashPage& page, ByteView image, ImageSource source,
                    const std::function<void()>& on_admitted = {});

// Flashes the capsule that the previous boot left in memory.
void FlashStagedCapsule(KivFlashPage& page);

}  // namespace vorq::update
