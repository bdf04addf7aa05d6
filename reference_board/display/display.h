// The board's graphics output: the emulator's adapter, limited to the monitor's modes.
#pragma once

#include <vector>

#include "base/instance.h"
#include "reference_board/common/service_page.h"
#include "uefi/abi/graphics.h"

namespace vorq::board {

// The adapter lists dozens of modes, 1024 x 600 ahead of 1024 x 768. This driver takes the place of
// its interface and offers those of the setting "display_modes", such as "800x600,1024x768". It
// notes each change of the screen on the service page.
class Display : public Instance<Display> {
 public:
  ~Display();

  EFI_STATUS Start();

 private:
  using Protocol = EFI_GRAPHICS_OUTPUT_PROTOCOL;

  static EFI_STATUS QueryMode(Protocol* self, uint32_t number, size_t* size,
                              EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  static EFI_STATUS SetMode(Protocol* self, uint32_t number);
  static EFI_STATUS Blt(Protocol* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                        EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                        size_t source_y, size_t x, size_t y, size_t width, size_t height,
                        size_t delta);

  void ChooseModes();
  void AdoptMode(uint32_t number);
  void NoteChange(size_t pixels);

  EFI_HANDLE handle_ = nullptr;
  Protocol* adapter_ = nullptr;
  ServicePage* page_ = nullptr;
  std::vector<uint32_t> adapter_modes_;
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_ = {};
  Protocol protocol_ = {QueryMode, SetMode, Blt, &mode_};
};

}  // namespace vorq::board
