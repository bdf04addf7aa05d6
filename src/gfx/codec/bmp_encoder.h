#pragma once

#include "base/buffer.h"
#include "gfx/bitmap.h"

namespace vorq::gfx {

// The values are bits per pixel.
enum class BmpDepth : uint8_t { Rgb = 24, WithAlpha = 32 };

// An uncompressed, bottom-up BMP file.
Result<Buffer> EncodeBmp(const Bitmap& bitmap, BmpDepth depth = BmpDepth::Rgb);

}  // namespace vorq::gfx
