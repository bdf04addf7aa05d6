// The decoders of the graphical setup's pictures. Any file on any volume can reach them.
#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "gfx/bitmap.h"

namespace vorq::gfx {

enum class ImageFormat : uint8_t { Bmp = 1, Jpeg = 4, Png = 5 };

struct ImageDecoder {
  ImageFormat format;
  // EFI_UNSUPPORTED for a file that is damaged or of a kind not handled; EFI_OUT_OF_RESOURCES.
  Result<Bitmap> (*decode)(ByteView file);
};

// Picks the decoder by the first bytes. BMP is the last resort.
ImageDecoder CreateImageDecoder(ByteView file);

inline Result<Bitmap> DecodeImage(ByteView file) { return CreateImageDecoder(file).decode(file); }

Result<Bitmap> DecodePng(ByteView file);
// Uncompressed or with bit fields, 1 to 32 bits per pixel, bottom-up or top-down.
Result<Bitmap> DecodeBmp(ByteView file);
// As DecodeJpegToBlt, but only JFIF files that are complete and declare no restart interval.
Result<Bitmap> DecodeJpeg(ByteView file);

// A decoder's first and last step: room for the picture; then noting whether it is opaque, and
// turning whatever was wrong with the file into EFI_UNSUPPORTED.
Result<Bitmap> AllocateImage(int64_t width, int64_t height);
Result<Bitmap> FinishImage(Result<Bitmap> image);

}  // namespace vorq::gfx
