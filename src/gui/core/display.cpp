#include "gui/core/display.h"

#include "gui/core/toolkit.h"
#include "uefi/abi/graphics.h"
#include "uefi/graphics_mode.h"
#include "uefi/pool.h"

namespace vorq::gui {
namespace {

gfx::Size CurrentSize(const EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics.Mode->Info;
  return {static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
}

// Between an area of a picture and the same area of the screen.
EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics,
                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const gfx::Bitmap& picture,
                    const gfx::Rect& area) {
  auto* pixels =
      reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(picture.Row(0)));
  return graphics.Blt(&graphics, pixels, operation, area.left, area.top, area.left, area.top,
                      area.Width(), area.Height(), picture.Width() * sizeof(gfx::Pixel));
}

}  // namespace

void SetGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
  for (uint32_t mode = 0; mode < graphics.Mode->MaxMode; ++mode) {
    size_t size = 0;
    uefi::PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
    if (!Succeeded(graphics.QueryMode(&graphics, mode, &size, uefi::OutPtr(info)))) return;
    if (info->HorizontalResolution == kDesignWidth) {
      uefi::SetGraphicsMode(graphics, mode);
      return;
    }
  }
}

CDisplay::CDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics)
    : graphics_(graphics), size_(CurrentSize(graphics)) {}

void CDisplay::BlitRects(std::span<const gfx::Rect> rects, const gfx::Bitmap& picture) {
  for (const gfx::Rect& rect : rects) Transfer(graphics_, EfiBltBufferToVideo, picture, rect);
}

void CDisplay::Clear() {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  const gfx::Size size = CurrentSize(graphics_);
  graphics_.Blt(&graphics_, &black, EfiBltVideoFill, 0, 0, 0, 0, size.width, size.height, 0);
}

void CDisplay::SaveScreen() {
  const gfx::Size size = CurrentSize(graphics_);
  saved_screen_.reset();
  saved_screen_ = gfx::Bitmap::Create(size.width, size.height);
  if (!saved_screen_) return;
  Transfer(graphics_, EfiBltVideoToBltBuffer, *saved_screen_, saved_screen_->Bounds());
}

void CDisplay::RestoreScreen() {
  if (!saved_screen_) return;
  Transfer(graphics_, EfiBltBufferToVideo, *saved_screen_, saved_screen_->Bounds());
}

}  // namespace vorq::gui
