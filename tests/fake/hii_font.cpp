#include <algorithm>

#include "fake/firmware.h"
#include "fake/hii.h"
#include "fake/pool.h"

namespace vorq::fake {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr char16_t kFirstWideCharacter = 0x2E80;
constexpr uint16_t kDefaultImageWidth = 800;
constexpr uint16_t kDefaultImageHeight = 600;
constexpr EFI_FONT_DISPLAY_INFO kSystemColors = {{0x98, 0x98, 0x98, 0}, {}};

size_t WidthOf(char16_t character) {
  return character >= kFirstWideCharacter ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

// Stripes that spell the character's code, inside a margin of one pixel.
bool IsInk(char16_t character, size_t x, size_t y) {
  if (character == u' ' || x == 0 || y == 0 || x + 1 == WidthOf(character)) return false;
  return y + 1 < EFI_GLYPH_HEIGHT && ((character >> (y - 1)) & 1) != 0;
}

EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height, Pixel background) {
  Pool& pool = Firmware::Get().pool();
  const size_t count = size_t{width} * height;
  const EFI_IMAGE_OUTPUT image = {
      width, height, {static_cast<Pixel*>(pool.Allocate(count * sizeof(Pixel)))}};
  std::fill_n(image.Image.Bitmap, count, background);
  return static_cast<EFI_IMAGE_OUTPUT*>(pool.Copy(BytesOf(image)));
}

void Draw(char16_t character, const EFI_FONT_DISPLAY_INFO& colors, uint32_t flags,
          const EFI_IMAGE_OUTPUT& image, size_t left, size_t top) {
  for (size_t y = 0; y < EFI_GLYPH_HEIGHT && top + y < image.Height; ++y) {
    for (size_t x = 0; x < WidthOf(character) && left + x < image.Width; ++x) {
      const bool ink = IsInk(character, x, y);
      if (!ink && (flags & EFI_HII_OUT_FLAG_TRANSPARENT) != 0) continue;
      Pixel pixel = ink ? colors.ForegroundColor : colors.BackgroundColor;
      if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) {
        auto* screen = image.Image.Screen;
        screen->Blt(screen, &pixel, EfiBltVideoFill, 0, 0, left + x, top + y, 1, 1, 0);
      } else {
        image.Image.Bitmap[(top + y) * image.Width + left + x] = pixel;
      }
    }
  }
}

// Draws one row, cut at the edge of the image.
EFI_STATUS StringToImage(const EFI_HII_FONT_PROTOCOL* /*self*/, uint32_t flags,
                         const char16_t* text, const EFI_FONT_DISPLAY_INFO* info,
                         EFI_IMAGE_OUTPUT** image, size_t x, size_t y, EFI_HII_ROW_INFO** rows,
                         size_t* row_count, size_t* /*columns*/) {
  if (const auto fault = Enter("Hii.StringToImage", TPL_NOTIFY)) return *fault;
  if (text == nullptr || image == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_FONT_DISPLAY_INFO& colors = info == nullptr ? kSystemColors : *info;
  if (*image == nullptr) {
    if ((flags & EFI_HII_DIRECT_TO_SCREEN) != 0) return EFI_INVALID_PARAMETER;
    *image = NewImage(kDefaultImageWidth, kDefaultImageHeight, colors.BackgroundColor);
  }
  EFI_HII_ROW_INFO row = {.LineHeight = EFI_GLYPH_HEIGHT};
  for (size_t i = 0; text[i] != 0 && x + row.LineWidth < (*image)->Width; ++i) {
    Draw(text[i], colors, flags, **image, x + row.LineWidth, y);
    row.LineWidth += WidthOf(text[i]);
    row.EndIndex = i;
  }
  const bool empty = row.LineWidth == 0;
  if (row_count != nullptr) *row_count = empty ? 0 : 1;
  if (rows != nullptr) {
    *rows =
        empty ? nullptr : static_cast<EFI_HII_ROW_INFO*>(Firmware::Get().pool().Copy(BytesOf(row)));
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetGlyph(const EFI_HII_FONT_PROTOCOL* /*self*/, char16_t character,
                    const EFI_FONT_DISPLAY_INFO* info, EFI_IMAGE_OUTPUT** image, size_t* baseline) {
  if (const auto fault = Enter("Hii.GetGlyph", TPL_NOTIFY)) return *fault;
  if (image == nullptr || *image != nullptr) return EFI_INVALID_PARAMETER;
  *image = NewImage(WidthOf(character), EFI_GLYPH_HEIGHT, {});
  Draw(character, info == nullptr ? kSystemColors : *info, 0, **image, 0, 0);
  if (baseline != nullptr) *baseline = 0;
  return EFI_SUCCESS;
}

}  // namespace

EFI_HII_FONT_PROTOCOL MakeFontProtocol() {
  EFI_HII_FONT_PROTOCOL font = {.StringToImage = StringToImage, .GetGlyph = GetGlyph};
  FAKE_UNSUPPORTED(font.StringIdToImage);
  FAKE_UNSUPPORTED(font.GetFontInfo);
  return font;
}

}  // namespace vorq::fake
