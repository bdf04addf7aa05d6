#pragma once

#include "base/buffer.h"
#include "gfx/bitmap.h"

namespace vorq::gfx {

// An uncompressed, bottom-up BMP file of 24 bits per pixel. Alpha is dropped.
Result<Buffer> EncodeBmp(const Bitmap& bitmap);

}  // namespace vorq::gfx
