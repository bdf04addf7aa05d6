// The graphics output that POST draws on.
#pragma once

#include <optional>

#include "gfx/bitmap.h"
#include "post/screen/image_layout.h"
#include "uefi/abi/console.h"
#include "uefi/abi/graphics.h"

namespace vorq::post {

// The outside UI provider reads and writes these in place.
struct PostStateBytes {
  uint8_t reserved[3];
  // The provider shows the pictures itself: none is drawn here, and badge data is left to it.
  uint8_t keep_logo_images;
};
static_assert(sizeof(PostStateBytes) == 4);

class Post;

// Without a graphics output, everything here does nothing.
struct PostDisplay {
  explicit PostDisplay(Post& post) : post_(post) {}

  // Picks the graphics output afresh. One is taken only once a real display device has one.
  void LocateGraphicsOutput();

  void SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);

  std::optional<gfx::Size> GetGraphicsResolution() const;
  // Of two modes equally far from the size, the later one is set, and the screen is cleared even
  // where that mode was set already.
  void SetClosestGraphicsMode(gfx::Size size);

  void ClearGraphicsScreen();
  // Draws only while the logo is on the screen.
  void FillGraphicsRectangle(const gfx::Rect& area, gfx::Pixel pixel);
  // Returns the part of the screen that the image covers.
  gfx::Rect BlitImageAt(const gfx::Bitmap& image, ImagePosition position);

  std::optional<gfx::Bitmap> CopyFromScreen(const gfx::Rect& area);
  std::optional<gfx::Bitmap> CopyWholeScreen();
  // Puts a copy of the whole screen back, unless the screen has become too small for it.
  void RestoreWholeScreen(const gfx::Bitmap& copy);

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = nullptr;
  EFI_CONSOLE_CONTROL_PROTOCOL* console_control = nullptr;
  // The resolution in which the last picture was drawn; boot loaders are started in it.
  std::optional<gfx::Size> logo_screen_size;
  PostStateBytes state_bytes{};

 private:
  // Empty without a graphics output.
  gfx::Rect ScreenArea() const;
  void Fill(const gfx::Rect& area, gfx::Pixel pixel);
  gfx::Rect CopyToScreen(const gfx::Bitmap& image, gfx::Point at);

  Post& post_;
};

// Nothing when the mode cannot be queried.
std::optional<gfx::Size> QueryModeResolution(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, uint32_t mode);

}  // namespace vorq::post
