#pragma once

#include <optional>
#include <span>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

namespace vorq::gui {

// Sets the first mode that is 1024 pixels wide. Without one, or where it is set already, the mode
// stays and the screen keeps what it shows.
void SetGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

// The screen, as the graphics output offers it.
class CDisplay {
 public:
  explicit CDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics);

  EFI_GRAPHICS_OUTPUT_PROTOCOL& GetGraphicsOutput() const { return graphics_; }
  // As it was when the session began.
  gfx::Size GetSize() const { return size_; }

  // Copies areas of a picture to the same places on the screen.
  void BlitRects(std::span<const gfx::Rect> rects, const gfx::Bitmap& picture);
  void Clear();

  // For work that draws on the screen by other means, such as a boot attempt. Without memory
  // nothing is saved or restored.
  void SaveScreen();
  void RestoreScreen();

 private:
  EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics_;
  gfx::Size size_;
  std::optional<gfx::Bitmap> saved_screen_;
};

}  // namespace vorq::gui
