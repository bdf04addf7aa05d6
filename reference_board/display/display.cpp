#include "reference_board/display/display.h"

#include <algorithm>

#include "base/format.h"
#include "reference_board/common/settings.h"
#include "uefi/abi/console.h"
#include "uefi/device_path.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr StringView kUsualModes = u"640x480,800x600,1024x768,1280x1024,1920x1080";

// The console's merged output carries the protocol too, but has no device path.
Result<EFI_HANDLE> FindAdapter() {
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (uefi::DevicePath::OfHandle(handle)) return handle;
  }
  return EFI_NOT_FOUND;
}

}  // namespace

Display::~Display() {
  if (handle_ == nullptr) return;
  uefi::BootServices().ReinstallProtocolInterface(handle_, &Protocol::kGuid, &protocol_, adapter_);
}

EFI_STATUS Display::Start() {
  EFI_HANDLE handle = TRY(FindAdapter());
  adapter_ = TRY(uefi::HandleProtocol<Protocol>(handle));
  page_ = uefi::FindProtocol<ServicePage>();
  ChooseModes();
  if (adapter_modes_.empty()) return EFI_UNSUPPORTED;

  const auto current =
      std::find(adapter_modes_.begin(), adapter_modes_.end(), adapter_->Mode->Mode);
  if (current != adapter_modes_.end()) {
    AdoptMode(current - adapter_modes_.begin());
  } else {
    TRY(SetMode(&protocol_, 0));
  }
  // This restarts the text console, which then knows only the modes offered here.
  TRY(uefi::BootServices().ReinstallProtocolInterface(handle, &Protocol::kGuid, adapter_,
                                                      &protocol_));
  handle_ = handle;
  // Wipes the stock firmware's logo.
  return uefi::SystemTable().ConOut->ClearScreen(uefi::SystemTable().ConOut);
}

void Display::ChooseModes() {
  std::vector<String> names(adapter_->Mode->MaxMode);
  for (uint32_t number = 0; number < names.size(); ++number) {
    uefi::PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    size_t size = 0;
    if (Failed(adapter_->QueryMode(adapter_, number, &size, uefi::OutPtr(info)))) continue;
    names[number] = Format(u"%dx%d", info->HorizontalResolution, info->VerticalResolution);
  }
  const String wanted = Setting(u"display_modes").value_or(String(kUsualModes));
  for (const StringView name : Split(wanted, u',')) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) adapter_modes_.push_back(found - names.begin());
  }
}

void Display::AdoptMode(uint32_t number) {
  mode_ = *adapter_->Mode;
  mode_.MaxMode = adapter_modes_.size();
  mode_.Mode = number;
  if (page_ == nullptr) return;
  page_->screen_width = mode_.Info->HorizontalResolution;
  page_->screen_height = mode_.Info->VerticalResolution;
  NoteChange(page_->screen_width * page_->screen_height);
}

void Display::NoteChange(size_t pixels) {
  if (page_ == nullptr) return;
  const uint64_t now = uefi::Hardware::Get().ReadTimeStamp();
  page_->blits[page_->blit_count % page_->blits.size()] = {page_->poll_time, now, pixels};
  ++page_->blit_count;
}

EFI_STATUS Display::QueryMode(Protocol* /*self*/, uint32_t number, size_t* size,
                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  const Display& display = Get();
  if (number >= display.adapter_modes_.size()) return EFI_INVALID_PARAMETER;
  return display.adapter_->QueryMode(display.adapter_, display.adapter_modes_[number], size, info);
}

EFI_STATUS Display::SetMode(Protocol* /*self*/, uint32_t number) {
  Display& display = Get();
  if (number >= display.adapter_modes_.size()) return EFI_UNSUPPORTED;
  TRY(display.adapter_->SetMode(display.adapter_, display.adapter_modes_[number]));
  display.AdoptMode(number);
  return EFI_SUCCESS;
}

EFI_STATUS Display::Blt(Protocol* /*self*/, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                        EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                        size_t source_y, size_t x, size_t y, size_t width, size_t height,
                        size_t delta) {
  Display& display = Get();
  TRY(display.adapter_->Blt(display.adapter_, buffer, operation, source_x, source_y, x, y, width,
                            height, delta));
  if (operation != EfiBltVideoToBltBuffer) display.NoteChange(width * height);
  return EFI_SUCCESS;
}

}  // namespace vorq::board
