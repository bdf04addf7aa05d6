// The decoders of the POST screen's pictures. Their bitmaps are opaque, so the pixels can go to the
// graphics output's Blt as they are. Both answer EFI_UNSUPPORTED for a file that is damaged, too
// large or of a kind not handled, and EFI_OUT_OF_RESOURCES when memory is short.
#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "gfx/bitmap.h"

namespace vorq::gfx {

// Uncompressed and bottom-up, with 1, 4, 8, 24 or 32 bits per pixel.
Result<Bitmap> DecodeBmpToBlt(ByteView file);

// Baseline, three components sampled 4:4:4 or 4:2:0, one scan without restart markers.
Result<Bitmap> DecodeJpegToBlt(ByteView file);

}  // namespace vorq::gfx
