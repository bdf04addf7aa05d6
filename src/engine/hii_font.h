// Measuring and drawing texts in the firmware's own font.
#pragma once

#include <vector>

#include "engine/hii_strings.h"
#include "uefi/abi/graphics.h"

namespace vorq::engine {

class HiiContext;

// A narrow glyph takes one text cell, and a wide one two.
inline constexpr size_t kWidthUnitsPerCell = 19;

// In width units. The measuring ends at a character for which the font answers an error.
size_t GetStringPixelWidth(StringView text);
void FreeGlyphWidthCache(HiiContext& hii);

// In cells: the whole text, and the widest of its lines.
size_t GetStringDisplayWidth(EFI_HII_HANDLE handle, StringId id);
size_t GetStringDisplayWidthMultiLine(EFI_HII_HANDLE handle, StringId id);

struct TextImage {
  size_t width = 0;
  size_t height = 0;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
};

// The first line of the text.
Result<TextImage> RenderStringToImage(HiiContext& hii, StringView text,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);

}  // namespace vorq::engine
