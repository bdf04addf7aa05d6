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

// Blt takes one pointer type for reading and for writing.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* BltPixels(const gfx::Pixel* pixels) {
  return reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(pixels));
}

}  // namespace

gfx::Rect PostDisplay::ScreenArea() const {
  const gfx::Size screen = GetGraphicsResolution().value_or(gfx::Size{});
  return {0, 0, screen.width, screen.height};
}

void PostDisplay::Fill(const gfx::Rect& area, gfx::Pixel pixel) {
  const gfx::Rect visible = area.Intersection(ScreenArea());
  if (visible.IsEmpty()) return;
  graphics->Blt(graphics, BltPixels(&pixel), EfiBltVideoFill, 0, 0, visible.left, visible.top,
                visible.Width(), visible.Height(), 0);
}

gfx::Rect PostDisplay::CopyToScreen(const gfx::Bitmap& image, gfx::Point at) {
  const gfx::Rect visible = image.Bounds().Translated(at.x, at.y).Intersection(ScreenArea());
  if (visible.IsEmpty()) return visible;
  graphics->Blt(graphics, BltPixels(image.Row(0)), EfiBltBufferToVideo, visible.left - at.x,
                visible.top - at.y, visible.left, visible.top, visible.Width(), visible.Height(),
                image.Width() * sizeof(gfx::Pixel));
  return visible;
}

void PostDisplay::LocateGraphicsOutput() {
  graphics = uefi::FindDisplayDevice() ? uefi::FindProtocol<Graphics>() : nullptr;
}

void PostDisplay::SetConsoleScreenMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (console_control) console_control->SetMode(console_control, mode);
}

std::optional<gfx::Size> PostDisplay::GetGraphicsResolution() const {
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

void PostDisplay::SetClosestGraphicsMode(gfx::Size size) {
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
  post_.text_screen().ForgetConsoleContent();
}

void PostDisplay::ClearGraphicsScreen() {
  Fill(ScreenArea(), gfx::kBlack);
  post_.text_screen().ForgetConsoleContent();
}

void PostDisplay::FillGraphicsRectangle(const gfx::Rect& area, gfx::Pixel pixel) {
  if (post_.quiet_boot_logo_shown) Fill(area, pixel);
}

gfx::Rect PostDisplay::BlitImageAt(const gfx::Bitmap& image, ImagePosition position) {
  const auto screen = GetGraphicsResolution();
  if (!screen || state_bytes.keep_logo_images != 0) return {};
  return CopyToScreen(image, PlaceImage(position, image.GetSize(), *screen));
}

std::optional<gfx::Bitmap> PostDisplay::CopyFromScreen(const gfx::Rect& area) {
  if (area.IsEmpty() || !ScreenArea().Contains(area)) return std::nullopt;
  auto copy = gfx::Bitmap::Create(area.Width(), area.Height());
  if (!copy || Failed(graphics->Blt(graphics, BltPixels(copy->Row(0)), EfiBltVideoToBltBuffer,
                                    area.left, area.top, 0, 0, area.Width(), area.Height(), 0))) {
    return std::nullopt;
  }
  return copy;
}

std::optional<gfx::Bitmap> PostDisplay::CopyWholeScreen() { return CopyFromScreen(ScreenArea()); }

void PostDisplay::RestoreWholeScreen(const gfx::Bitmap& copy) {
  if (ScreenArea().Contains(copy.Bounds())) CopyToScreen(copy, {});
}

}  // namespace vorq::post
