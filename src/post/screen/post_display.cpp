#include "post/screen/post_display.h"

#include <cstdlib>

#include "post/post.h"
#include "post/screen/text_screen.h"
#include "uefi/display_device.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;

gfx::Size ResolutionOf(const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode) {
  return {static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution)};
}

// Empty without a graphics output.
gfx::Rect ScreenArea() {
  const gfx::Size screen = GetGraphicsResolution().value_or(gfx::Size{});
  return {0, 0, screen.width, screen.height};
}

// Blt takes one pointer type for reading and for writing.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltPixels(const gfx::Pixel* pixels) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(pixels));
}

void Fill(const gfx::Rect& area, gfx::Pixel pixel) {
  const gfx::Rect visible = area.Intersection(ScreenArea());
  if (visible.IsEmpty()) return;
  Graphics* graphics = PostDisplay::Get().graphics;
  graphics->Blt(graphics, BltPixels(&pixel), EfiBltVideoFill, 0, 0, visible.left, visible.top,
                visible.Width(), visible.Height(), 0);
}

gfx::Rect CopyToScreen(const gfx::Bitmap& image, gfx::Point at) {
  const gfx::Rect visible = image.Bounds().Translated(at.x, at.y).Intersection(ScreenArea());
  if (visible.IsEmpty()) return visible;
  Graphics* graphics = PostDisplay::Get().graphics;
  graphics->Blt(graphics, BltPixels(image.Row(0)), EfiBltBufferToVideo, visible.left - at.x,
                visible.top - at.y, visible.left, visible.top, visible.Width(), visible.Height(),
                image.Width() * sizeof(gfx::Pixel));
  return visible;
}

}  // namespace

void LocateGraphicsOutput() {
  PostDisplay::Get().graphics =
      uefi::FindDisplayDevice() ? uefi::FindProtocol<Graphics>() : nullptr;
}

void SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (auto* control = PostDisplay::Get().console_control) control->SetMode(control, mode);
}

std::optional<gfx::Size> GetGraphicsResolution() {
  const Graphics* graphics = PostDisplay::Get().graphics;
  if (!graphics) return std::nullopt;
  return ResolutionOf(*graphics->Mode->Info);
}

std::optional<gfx::Size> QueryModeResolution(Graphics* graphics, uint32_t mode) {
  size_t size = 0;
  uefi::PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> information;
  if (Failed(graphics->QueryMode(graphics, mode, &size, uefi::OutPtr(information)))) {
    return std::nullopt;
  }
  return ResolutionOf(*information);
}

void SetClosestGraphicsMode(gfx::Size size) {
  Graphics* graphics = PostDisplay::Get().graphics;
  if (!graphics) return;
  std::optional<uint32_t> closest;
  int least_distance = 0;
  for (uint32_t mode = 0; mode < graphics->Mode->MaxMode; ++mode) {
    const auto offered = QueryModeResolution(graphics, mode);
    if (!offered) continue;
    const int distance =
        std::abs(offered->width - size.width) + std::abs(offered->height - size.height);
    if (closest && distance > least_distance) continue;
    closest = mode;
    least_distance = distance;
  }
  if (!closest) return;
  graphics->SetMode(graphics, *closest);
  ForgetConsoleContent();
}

void ClearGraphicsScreen() {
  Fill(ScreenArea(), gfx::kBlack);
  ForgetConsoleContent();
}

void FillGraphicsRectangle(const gfx::Rect& area, gfx::Pixel pixel) {
  if (Post::Get().quiet_boot_logo_shown) Fill(area, pixel);
}

gfx::Rect BlitImageAt(const gfx::Bitmap& image, ImagePosition position) {
  const auto screen = GetGraphicsResolution();
  if (!screen || PostDisplay::Get().state_bytes.keep_logo_images != 0) return {};
  return CopyToScreen(image, PlaceImage(position, image.GetSize(), *screen));
}

std::optional<gfx::Bitmap> CopyFromScreen(const gfx::Rect& area) {
  if (area.IsEmpty() || !ScreenArea().Contains(area)) return std::nullopt;
  auto copy = gfx::Bitmap::Create(area.Width(), area.Height());
  Graphics* graphics = PostDisplay::Get().graphics;
  if (!copy || Failed(graphics->Blt(graphics, BltPixels(copy->Row(0)), EfiBltVideoToBltBuffer,
                                    area.left, area.top, 0, 0, area.Width(), area.Height(), 0))) {
    return std::nullopt;
  }
  return copy;
}

std::optional<gfx::Bitmap> CopyWholeScreen() { return CopyFromScreen(ScreenArea()); }

void RestoreWholeScreen(const gfx::Bitmap& copy) {
  if (ScreenArea().Contains(copy.Bounds())) CopyToScreen(copy, {});
}

}  // namespace vorq::post
