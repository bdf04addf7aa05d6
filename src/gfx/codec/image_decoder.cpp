/*
 * Chooses a decoder by a file's first bytes and provides the steps that decoders share at their
 * start and end.
 */
#include "gfx/codec/image_decoder.h"

#include <algorithm>
#include <array>

namespace vorq::gfx {
namespace {

constexpr std::array<uint8_t, 4> kPngSignature = {0x89, 'P', 'N', 'G'};
constexpr std::array<uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

bool StartsWith(ByteView file, ByteView signature) {
  // Cut to the file's length, because first() must not be asked for more bytes than there are.
  return SameBytes(file.first(std::min(file.size(), signature.size())), signature);
}

}  // namespace

ImageDecoder CreateImageDecoder(ByteView file) {
  if (StartsWith(file, kPngSignature)) return {ImageFormat::Png, DecodePng};
  if (StartsWith(file, kJpegSignature)) return {ImageFormat::Jpeg, DecodeJpeg};
  return {ImageFormat::Bmp, DecodeBmp};
}

Result<Bitmap> AllocateImage(int64_t width, int64_t height) {
  // Compared in 64 bits, before the casts to int could lose anything.
  if (std::min(width, height) < 1 || std::max(width, height) > Bitmap::kMaxSide) {
    return EFI_UNSUPPORTED;
  }
  std::optional<Bitmap> bitmap = Bitmap::Create(static_cast<int>(width), static_cast<int>(height));
  if (!bitmap) return EFI_OUT_OF_RESOURCES;
  return *std::move(bitmap);
}

Result<Bitmap> FinishImage(Result<Bitmap> image) {
  // Opacity is found from the pixels themselves, so a format with alpha still counts as opaque
  // when none of its pixels uses it.
  if (image) {
    image->SetOpaque(image->HasOnlyOpaquePixels());
  } else if (image.Status() != EFI_OUT_OF_RESOURCES) {
    return EFI_UNSUPPORTED;
  }
  return image;
}

}  // namespace vorq::gfx
