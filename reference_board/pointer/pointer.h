// The pointer interface, over the emulator's USB tablet.
#pragma once

#include "base/instance.h"
#include "reference_board/common/service_page.h"
#include "reference_board/pointer/pointer_queue.h"
#include "uefi/abi/usb_io.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Buttons are reported from Start or SetReportMode until Stop or Release; the position always is.
// The interface is there with or without a tablet, and takes one that is plugged in later.
class Pointer : public Instance<Pointer> {
 public:
  ~Pointer();

  EFI_STATUS Start();

 private:
  static constexpr int32_t kTabletRange = 0x8000;

  struct [[gnu::packed]] TabletReport {
    uint8_t buttons = 0;
    uint16_t x = kTabletRange / 2;
    uint16_t y = kTabletRange / 2;
    int8_t wheel = 0;
  };

  struct Area {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 1024;
    int32_t height = 768;
  };

  static PointerDeviceProtocol MakeProtocol();
  EFI_STATUS Attach(EFI_HANDLE device);
  void OnReport(const TabletReport& report);
  PointerSample OnScreen() const;
  EFI_STATUS Refresh();
  EFI_STATUS SetInUse(bool in_use);

  ServicePage* page_ = nullptr;
  EFI_HANDLE tablet_ = nullptr;
  uint8_t endpoint_ = 0;
  TabletReport last_report_;
  Area area_;
  bool in_use_ = false;
  PointerQueue queue_;
  PointerSample current_;
  PointerDeviceProtocol protocol_ = MakeProtocol();
  uefi::ProtocolWatch usb_devices_;
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
