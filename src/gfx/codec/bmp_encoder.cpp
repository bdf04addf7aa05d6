#include "gfx/codec/bmp_encoder.h"

#include "gfx/codec/bmp_header.h"

namespace vorq::gfx {
namespace {

constexpr uint16_t kDepth = 24;
constexpr size_t kBytesPerPixel = 3;
constexpr size_t kRowAlignment = 4;

}  // namespace

Result<Buffer> EncodeBmp(const Bitmap& bitmap) {
  const size_t row_size = AlignUp(bitmap.Width() * kBytesPerPixel, kRowAlignment);
  const size_t pixel_data_size = row_size * bitmap.Height();
  Buffer file = TRY(Buffer::Allocate(sizeof(BmpHeader) + pixel_data_size));
  const BmpHeader header = {.signature = BmpHeader::kSignature,
                            .file_size = static_cast<uint32_t>(file.size()),
                            .pixel_offset = sizeof(BmpHeader),
                            .info_size = sizeof(BmpHeader) - BmpHeader::kFileHeaderSize,
                            .width = bitmap.Width(),
                            .height = bitmap.Height(),
                            .planes = 1,
                            .depth = kDepth,
                            .compression = BmpCompression::None,
                            .pixel_data_size = static_cast<uint32_t>(pixel_data_size)};
  CopyBytes(file, BytesOf(header));

  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* out = file.end() - (y + 1) * row_size;
    for (const Pixel pixel : std::span(bitmap.Row(y), bitmap.Width())) {
      *out++ = BlueOf(pixel);
      *out++ = GreenOf(pixel);
      *out++ = RedOf(pixel);
    }
  }
  return file;
}

}  // namespace vorq::gfx
