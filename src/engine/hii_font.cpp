#include "engine/hii_font.h"

#include "engine/hii_context.h"
#include "uefi/pool.h"

namespace vorq::engine {
namespace {

constexpr StringView kLineBreak = u"\r\n";

// An image that the font allocated, with its pixels.
struct FontImage : Pinned {
  ~FontImage() {
    if (image == nullptr) return;
    if (image->Image.Bitmap != nullptr) uefi::PoolDeleter()(image->Image.Bitmap);
    uefi::PoolDeleter()(image);
  }

  EFI_IMAGE_OUTPUT* image = nullptr;
};

Result<uint8_t> GlyphWidth(HiiContext& hii, char16_t character) {
  if (const auto known = hii.glyph_widths.find(character); known != hii.glyph_widths.end()) {
    return known->second;
  }
  FontImage glyph;
  TRY(hii.font->GetGlyph(hii.font, character, nullptr, &glyph.image, nullptr));
  if (glyph.image == nullptr) return character != u' ' ? GlyphWidth(hii, u' ') : EFI_NOT_FOUND;
  return hii.glyph_widths[character] = static_cast<uint8_t>(glyph.image->Width);
}

size_t Cells(StringView text) { return GetStringPixelWidth(text) / kWidthUnitsPerCell; }

// Draws into the image, or into a new one where it is null, and answers the first row.
Result<EFI_HII_ROW_INFO> Draw(EFI_HII_FONT_PROTOCOL* font, const String& text,
                              const EFI_FONT_DISPLAY_INFO& style, EFI_IMAGE_OUTPUT*& image) {
  uefi::PoolPtr<EFI_HII_ROW_INFO> rows;
  size_t row_count = 0;
  TRY(font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style, &image, 0, 0,
                          uefi::OutPtr(rows), &row_count, nullptr));
  if (!rows || row_count == 0) return EFI_NOT_FOUND;
  return *rows;
}

}  // namespace

size_t GetStringPixelWidth(StringView text) {
  HiiContext& hii = HiiContext::Get();
  size_t pixels = 0;
  for (const char16_t character : text) {
    const Result<uint8_t> width = GlyphWidth(hii, character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / EFI_GLYPH_WIDTH * kWidthUnitsPerCell;
}

void FreeGlyphWidthCache(HiiContext& hii) { hii.glyph_widths.clear(); }

size_t GetStringDisplayWidth(EFI_HII_HANDLE handle, StringId id) {
  return Cells(GetHiiString(handle, id).value_or(u""));
}

size_t GetStringDisplayWidthMultiLine(EFI_HII_HANDLE handle, StringId id) {
  const String text = GetHiiString(handle, id).value_or(u"");
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    widest = std::max(widest, Cells(StringView(text).substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return widest;
}

Result<TextImage> RenderStringToImage(HiiContext& hii, StringView text,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  const String terminated(text);
  const EFI_FONT_DISPLAY_INFO style = {
      foreground, background,
      EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE};
  EFI_HII_FONT_PROTOCOL* font = hii.font;
  FontImage measured;
  const EFI_HII_ROW_INFO row = TRY(Draw(font, terminated, style, measured.image));

  TextImage result = {row.LineWidth, row.LineHeight};
  result.pixels.resize(result.width * result.height);
  EFI_IMAGE_OUTPUT canvas = {static_cast<uint16_t>(result.width),
                             static_cast<uint16_t>(result.height),
                             {result.pixels.data()}};
  EFI_IMAGE_OUTPUT* target = &canvas;
  TRY(Draw(font, terminated, style, target));
  return result;
}

}  // namespace vorq::engine
