#include "reference_board/pointer/pointer.h"

#include "uefi/hardware.h"

namespace vorq::board {
namespace {

constexpr uint16_t kTabletVendor = 0x0627;
constexpr uint8_t kHumanInterfaceClass = 3;
constexpr uint8_t kNoBootProtocol = 0;  // Keyboards and mice have one.

PointerButtonCode CodeOf(uint8_t buttons) {
  constexpr uint8_t kLeft = 1;
  constexpr uint8_t kRight = 2;
  constexpr uint8_t kMiddle = 4;
  if ((buttons & kLeft) != 0) return PointerButtonCode::Left;
  if ((buttons & kRight) != 0) return PointerButtonCode::Right;
  return (buttons & kMiddle) != 0 ? PointerButtonCode::Middle : PointerButtonCode::None;
}

bool IsTablet(EFI_USB_IO_PROTOCOL& usb) {
  EFI_USB_DEVICE_DESCRIPTOR device = {};
  EFI_USB_INTERFACE_DESCRIPTOR interface = {};
  return Succeeded(usb.UsbGetDeviceDescriptor(&usb, &device)) &&
         Succeeded(usb.UsbGetInterfaceDescriptor(&usb, &interface)) &&
         device.IdVendor == kTabletVendor && interface.InterfaceClass == kHumanInterfaceClass &&
         interface.InterfaceProtocol == kNoBootProtocol;
}

}  // namespace

Pointer::~Pointer() {
  if (tablet_ == nullptr) return;
  if (auto* usb = uefi::FindProtocol<EFI_USB_IO_PROTOCOL>(tablet_)) {
    usb->UsbAsyncInterruptTransfer(usb, endpoint_, false, 0, 0, nullptr, nullptr);
  }
}

EFI_STATUS Pointer::Start() {
  page_ = uefi::FindProtocol<ServicePage>();
  current_ = OnScreen();
  usb_devices_ = TRY(uefi::ProtocolWatch::Create(EFI_USB_IO_PROTOCOL::kGuid, [this] {
    while (const std::optional<EFI_HANDLE> device = usb_devices_.NextHandle()) Attach(*device);
  }));
  usb_devices_.Signal();
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

PointerDeviceProtocol Pointer::MakeProtocol() {
  using Self = PointerDeviceProtocol*;
  return {
      .Refresh = [](Self) { return Get().Refresh(); },
      .SetRange =
          [](Self, int32_t left, int32_t top, int32_t width, int32_t height) {
            Get().area_ = {left, top, width, height};
            return Get().SetInUse(Get().in_use_);
          },
      .Start = [](Self) { return Get().SetInUse(true); },
      .Stop = [](Self) { return Get().SetInUse(false); },
      .GetPosition =
          [](Self, int32_t* x, int32_t* y, int32_t* z) {
            *x = Get().current_.x;
            *y = Get().current_.y;
            if (z != nullptr) *z = 0;
            return EFI_SUCCESS;
          },
      .SetReportMode = [](Self, uint32_t) { return Get().SetInUse(true); },
      .GetButtons =
          [](Self, PointerButtonCode* code) {
            *code = Get().current_.code;
            return EFI_SUCCESS;
          },
      .Release = [](Self) { return Get().SetInUse(false); },
      // This driver draws no cursor and keeps nothing from one turn to the next.
      .SetCursorMode = [](Self, uint32_t) { return EFI_SUCCESS; },
      .IsBusy = [](Self) { return Get().current_.code != PointerButtonCode::None; },
      .EndTurn = [](Self) { return EFI_SUCCESS; },
  };
}

EFI_STATUS Pointer::Attach(EFI_HANDLE device) {
  auto* usb = TRY(uefi::HandleProtocol<EFI_USB_IO_PROTOCOL>(device));
  if (!IsTablet(*usb)) return EFI_UNSUPPORTED;
  EFI_USB_ENDPOINT_DESCRIPTOR endpoint = {};
  TRY(usb->UsbGetEndpointDescriptor(usb, 0, &endpoint));
  const auto on_transfer = [](void* data, size_t size, void* /*context*/, uint32_t result) {
    if (result != EFI_USB_NOERROR) return EFI_DEVICE_ERROR;
    Get().OnReport(TRY(ReadAt<TabletReport>(ViewOf(data, size))));
    return EFI_SUCCESS;
  };
  TRY(usb->UsbAsyncInterruptTransfer(usb, endpoint.EndpointAddress, true, endpoint.Interval,
                                     endpoint.MaxPacketSize, on_transfer, nullptr));
  tablet_ = device;
  endpoint_ = endpoint.EndpointAddress;
  return EFI_SUCCESS;
}

void Pointer::OnReport(const TabletReport& report) {
  const uefi::ScopedTpl undivided(TPL_NOTIFY);
  last_report_ = report;
  if (in_use_) queue_.Add(OnScreen(), report.wheel);
  if (page_ == nullptr) return;
  page_->pointer_reports_pending = queue_.Size();
  ++page_->pointer_reports;
}

PointerSample Pointer::OnScreen() const {
  return {area_.left + last_report_.x * area_.width / kTabletRange,
          area_.top + last_report_.y * area_.height / kTabletRange, CodeOf(last_report_.buttons)};
}

EFI_STATUS Pointer::Refresh() {
  if (!in_use_) return SetInUse(false);
  const uefi::ScopedTpl undivided(TPL_NOTIFY);
  const std::optional<PointerSample> next = queue_.Take();
  if (!next) return EFI_NOT_READY;
  current_ = *next;
  if (page_ != nullptr) {
    page_->NoteInput(uefi::Hardware::Get().ReadTimeStamp());
    page_->pointer_reports_pending = queue_.Size();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::SetInUse(bool in_use) {
  const uefi::ScopedTpl undivided(TPL_NOTIFY);
  in_use_ = in_use;
  current_ = OnScreen();
  current_.code = PointerButtonCode::None;
  queue_.Restart(current_.x, current_.y);
  if (page_ != nullptr) page_->pointer_reports_pending = 0;
  return EFI_SUCCESS;
}

}  // namespace vorq::board
