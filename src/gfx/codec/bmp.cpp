/*
 * Turns a BMP file into a bitmap of premultiplied pixels under one of two sets of rules. Both
 * entry points check the header, settle a PixelFormat from it, and let ReadPixels cut the rows out
 * of the file and convert them pixel by pixel; FinishImage closes both. ReadHeader has to come
 * first, because PlainFormat cuts the palette at an offset that only ReadHeader compares with the
 * file size.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "gfx/codec/bmp_header.h"
#include "gfx/codec/image_decoder.h"
#include "gfx/codec/logo_decoder.h"

namespace vorq::gfx {
namespace {

// The three colour masks take bytes 40 to 51 of the information header and alpha bytes 52 to 55,
// so only a header of 56 bytes or more includes the alpha mask.
constexpr uint32_t kInfoSizeWithAlphaMask = 56;
constexpr size_t kRowAlignmentInBits = 32;
constexpr int kByteBits = 8;

// Which bits of a 16-bit or 32-bit pixel hold each channel. Follows the header in the file.
struct ChannelMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
};
// Without an alpha mask such pixels come out opaque.
constexpr ChannelMasks kFiveBitChannels{0x7C00, 0x03E0, 0x001F};

// How stored pixels turn into colours.
struct PixelFormat {
  size_t depth = 0;
  ByteView palette;  // To the end of the file.
  // Pixels of more than 8 bits without masks are taken as blue, green and red bytes. Depths up to
  // 8 bits use the palette even when masks are set.
  std::optional<ChannelMasks> masks;
};

// Scales a field by its largest value: mask 0x03E0 gives shift 5 and maximum 31, so a field of 16
// becomes 16 * 255 / 31 = 131. The masked value cannot exceed the mask, so the result stays within
// the 255 that Argb needs. A zero mask must leave early, as it would mean a shift by 32 and a
// division by zero.
uint32_t ExtractChannel(uint32_t value, uint32_t mask, uint32_t absent) {
  if (mask == 0) return absent;
  const int shift = std::countr_zero(mask);
  return static_cast<uint32_t>(uint64_t{(value & mask) >> shift} * kOpaque / (mask >> shift));
}

Result<Pixel> ReadPixel(const PixelFormat& format, ByteView row, size_t x) {
  const size_t bit = x * format.depth;
  const uint8_t* stored = &row[bit / kByteBits];
  if (format.depth <= kByteBits) {
    // The leftmost pixel sits in the highest bits. At depth 4, x = 3 starts at bit 12: byte 1,
    // shift 8 - 4 - 4 = 0, the low half.
    const size_t shift = kByteBits - format.depth - bit % kByteBits;
    const size_t index = *stored >> shift & ((1U << format.depth) - 1);
    return WithAlpha(TRY(ReadAt<Color>(format.palette, index * sizeof(Color))), kOpaque);
  }
  if (!format.masks) return Argb(kOpaque, stored[2], stored[1], stored[0]);
  const auto value = static_cast<uint32_t>(LoadUnsigned({stored, format.depth / kByteBits}));
  const ChannelMasks& masks = *format.masks;
  return Premultiply(
      Argb(ExtractChannel(value, masks.alpha, kOpaque), ExtractChannel(value, masks.red, 0),
           ExtractChannel(value, masks.green, 0), ExtractChannel(value, masks.blue, 0)));
}

Result<Bitmap> ReadPixels(ByteView file, const BmpHeader& header, const PixelFormat& format) {
  // Widened first, because the magnitude of the lowest 32-bit height does not fit in 32 bits.
  const int64_t height = std::abs(int64_t{header.height});
  if (header.width < 1 || height < 1) return EFI_UNSUPPORTED;
  const size_t row_bits = static_cast<size_t>(header.width) * format.depth;
  // Five pixels of 24 bits are 120 bits: a row_size of 15 bytes and a stride of 16.
  const size_t row_size = AlignUp(row_bits, kByteBits) / kByteBits;
  const size_t stride = AlignUp(row_bits, kRowAlignmentInBits) / kByteBits;
  // Some writers leave out the padding of the last row.
  const ByteView rows =
      TRY(Slice(file, header.pixel_offset, stride * static_cast<size_t>(height - 1) + row_size));

  // Room is taken only after the slice has shown that the file holds the rows.
  Bitmap bitmap = TRY(AllocateImage(header.width, height));
  for (int i = 0; i < bitmap.Height(); ++i) {
    const ByteView row = rows.subspan(stride * static_cast<size_t>(i), row_size);
    // With a positive height the first stored row is the bottom one: of 3 rows, i = 0 goes to row
    // 2.
    Pixel* target = bitmap.Row(header.height < 0 ? i : bitmap.Height() - 1 - i);
    for (size_t x = 0; x < static_cast<size_t>(bitmap.Width()); ++x) {
      target[x] = TRY(ReadPixel(format, row, x));
    }
  }
  return bitmap;
}

// The colour table follows the information header, whose size the file declares. The longer
// headers keep their channel masks where the 40-byte one ends.
size_t PaletteOffset(const BmpHeader& header) {
  return BmpHeader::kFileHeaderSize + size_t{header.info_size};
}

Result<BmpHeader> ReadHeader(ByteView file) {
  const BmpHeader header = TRY(ReadAt<BmpHeader>(file));
  constexpr std::array<uint16_t, 6> kDepths = {1, 4, 8, 16, 24, 32};
  const bool known_depth = std::count(kDepths.begin(), kDepths.end(), uint16_t{header.depth}) != 0;
  const size_t palette_offset = PaletteOffset(header);
  // A declared size below 40 would put the palette inside the header's own fields, and an offset
  // past the end would break the subspan in PlainFormat. An offset equal to the file size passes
  // and leaves an empty palette.
  if (header.signature != BmpHeader::kSignature || !known_depth ||
      palette_offset < sizeof(BmpHeader) || palette_offset > file.size()) {
    return EFI_UNSUPPORTED;
  }
  return header;
}

PixelFormat PlainFormat(ByteView file, const BmpHeader& header) {
  return {.depth = header.depth, .palette = file.subspan(PaletteOffset(header))};
}

// The masks lie at offset 54 whether they belong to a longer header or follow a 40-byte one. In
// the second case alpha stays 0, which ExtractChannel answers with opaque.
Result<ChannelMasks> ReadChannelMasks(ByteView file, const BmpHeader& header) {
  const auto colors = TRY(ReadAt<std::array<uint32_t, 3>>(file, sizeof(BmpHeader)));
  ChannelMasks masks{colors[0], colors[1], colors[2]};
  if (header.info_size >= kInfoSizeWithAlphaMask) {
    masks.alpha = TRY(ReadAt<uint32_t>(file, sizeof(BmpHeader) + sizeof(colors)));
  }
  return masks;
}

Result<Bitmap> ReadAnyBmp(ByteView file) {
  const BmpHeader header = TRY(ReadHeader(file));
  PixelFormat format = PlainFormat(file, header);
  if (header.compression == BmpCompression::BitFields) {
    format.masks = TRY(ReadChannelMasks(file, header));
  } else if (header.compression != BmpCompression::None) {
    return EFI_UNSUPPORTED;
  } else if (header.depth == 16) {
    // Without masks ReadPixel would read three bytes for each two-byte pixel.
    format.masks = kFiveBitChannels;
  }
  return ReadPixels(file, header, format);
}

// No masks are set on this path, so ReadPixel gives each pixel full alpha.
Result<Bitmap> ReadLogoBmp(ByteView file) {
  const BmpHeader header = TRY(ReadHeader(file));
  if (header.compression != BmpCompression::None || header.depth == 16 || header.height < 0) {
    return EFI_UNSUPPORTED;
  }
  return ReadPixels(file, header, PlainFormat(file, header));
}

}  // namespace

Result<Bitmap> DecodeBmp(ByteView file) { return FinishImage(ReadAnyBmp(file)); }

Result<Bitmap> DecodeBmpToBlt(ByteView file) { return FinishImage(ReadLogoBmp(file)); }

}  // namespace vorq::gfx
