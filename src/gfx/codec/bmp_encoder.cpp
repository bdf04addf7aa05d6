/*
 * Writes a bitmap into one buffer: the 54-byte header, then the rows from the bottom up, each
 * padded to a multiple of 4 bytes. The sizes are worked out first, since the header repeats them
 * and the rows are placed by counting back from the end of the buffer.
 */
#include "gfx/codec/bmp_encoder.h"

#include "gfx/codec/bmp_header.h"

namespace vorq::gfx {
namespace {

constexpr size_t kBitsPerByte = 8;
constexpr size_t kRowAlignment = 4;

}  // namespace

Result<Buffer> EncodeBmp(const Bitmap& bitmap, BmpDepth depth) {
  const size_t pixel_size = static_cast<size_t>(depth) / kBitsPerByte;
  // Three pixels of 24 bits take 9 bytes and are padded to 12.
  const size_t row_size = AlignUp(bitmap.Width() * pixel_size, kRowAlignment);
  const size_t pixel_data_size = row_size * bitmap.Height();
  Buffer file = TRY(Buffer::Allocate(sizeof(BmpHeader) + pixel_data_size));
  const BmpHeader header = {.signature = BmpHeader::kSignature,
                            .file_size = static_cast<uint32_t>(file.size()),
                            .pixel_offset = sizeof(BmpHeader),
                            .info_size = sizeof(BmpHeader) - BmpHeader::kFileHeaderSize,
                            .width = bitmap.Width(),
                            .height = bitmap.Height(),
                            .planes = 1,
                            .depth = static_cast<uint16_t>(depth),
                            .compression = BmpCompression::None,
                            .pixel_data_size = static_cast<uint32_t>(pixel_data_size)};
  CopyBytes(file, BytesOf(header));

  for (int y = 0; y < bitmap.Height(); ++y) {
    // Row 0 starts one row_size before the end, and the last row starts right behind the header.
    uint8_t* out = file.end() - (y + 1) * row_size;
    for (const Pixel pixel : std::span(bitmap.Row(y), bitmap.Width())) {
      *out++ = BlueOf(pixel);
      *out++ = GreenOf(pixel);
      *out++ = RedOf(pixel);
      if (depth == BmpDepth::WithAlpha) *out++ = AlphaOf(pixel);
    }
  }
  return file;
}

}  // namespace vorq::gfx
