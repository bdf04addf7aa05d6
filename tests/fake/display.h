// Graphics output into a frame buffer that the test can read.
#pragma once

#include <string>
#include <vector>

#include "fake/service.h"
#include "uefi/abi/graphics.h"

namespace vorq::fake {

struct Resolution {
  uint32_t width;
  uint32_t height;

  bool operator==(const Resolution&) const = default;
};

class Display {
 public:
  // Offers 640 x 480, 800 x 600, 1024 x 768 and 1920 x 1080, and starts at 800 x 600.
  Display();

  void SetModes(std::vector<Resolution> modes, uint32_t current = 0);
  Resolution resolution() const { return modes_[mode_.Mode]; }
  // As 0xRRGGBB.
  uint32_t Pixel(uint32_t x, uint32_t y) const;
  // Row by row; the top byte is whatever was sent.
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  void SavePng(const std::string& path) const;
  EFI_GRAPHICS_OUTPUT_PROTOCOL& protocol() { return protocol_; }

  // What Blt has written to the screen. A test may zero them.
  size_t pixels_sent = 0;
  size_t transfers = 0;

  EFI_STATUS QueryMode(uint32_t mode, size_t* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(uint32_t mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                 size_t source_x, size_t source_y, size_t x, size_t y, size_t width, size_t height,
                 size_t delta);

 private:
  bool Holds(size_t x, size_t y, size_t width, size_t height) const;

  Bound<EFI_GRAPHICS_OUTPUT_PROTOCOL, Display> protocol_{this};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  std::vector<Resolution> modes_;
  std::vector<uint32_t> pixels_;
};

}  // namespace vorq::fake
