// Decodes the scan of a baseline JPEG file (ITU-T T.81, annex F).
#include <algorithm>
#include <array>

#include "gfx/codec/image_decoder.h"
#include "gfx/codec/jpeg_markers.h"
#include "gfx/codec/jpeg_math.h"
#include "gfx/codec/logo_decoder.h"

namespace vorq::gfx {
namespace {

constexpr int kBlockSide = 8;
constexpr int kLevelShift = 128;
constexpr int kLargestSample = 255;
// The coefficients enter the transform with these fraction bits, so that the truncations of its
// two passes cost less than a level.
constexpr int kExtraBits = 3;
constexpr int kByteBits = 8;
constexpr uint16_t kEndOfBlock = 0x00;

using Block = std::array<int16_t, kJpegBlockSize>;

// Where in a block each position of the zigzag order lies.
constexpr std::array<uint8_t, kJpegBlockSize> kNaturalIndex = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Reads entropy-coded data. Its end, a marker or an unknown code marks it as failed, and from then
// on it yields zeros, so that the inner loops need not check.
class EntropyReader {
 public:
  struct Symbol {
    uint16_t symbol = kEndOfBlock;
    int value = 0;
  };

  explicit EntropyReader(ByteView data) : data_(data) {}

  bool HasFailed() const { return failed_; }

  Symbol DecodeHuffmanCode(const HuffmanTable& table) {
    int length = 0;
    int code = 0;
    // The codes of one length count up without gaps, so only the first of each needs a look.
    for (size_t first = 0; first < table.size();) {
      for (; length < table[first].length; ++length) code = code << 1 | ReadJpegBit();
      const size_t match = first + static_cast<size_t>(code - table[first].code);
      if (match < table.size() && table[match].length == length) {
        return {table[match].symbol, ReadValue(table[match].symbol & 0x0F)};
      }
      while (first < table.size() && table[first].length == length) ++first;
    }
    failed_ = true;
    return {};
  }

 private:
  int ReadJpegBit() {
    if (bits_left_ == 0) {
      byte_ = NextByte();
      if (byte_ == kJpegMarkerPrefix && NextByte() != 0) failed_ = true;
      bits_left_ = kByteBits;
    }
    return byte_ >> --bits_left_ & 1;
  }

  uint8_t NextByte() {
    failed_ = failed_ || offset_ == data_.size();
    return failed_ ? 0 : data_[offset_++];
  }

  // A value whose first bit is 0 is negative.
  int ReadValue(int bits) {
    if (bits == 0) return 0;
    int value = 0;
    for (int i = 0; i < bits; ++i) value = value << 1 | ReadJpegBit();
    return value >> (bits - 1) != 0 ? value : value - ((1 << bits) - 1);
  }

  ByteView data_;
  size_t offset_ = 0;
  uint8_t byte_ = 0;
  int bits_left_ = 0;
  bool failed_ = false;
};

class ScanDecoder {
 public:
  ScanDecoder(const JpegFrame& frame, JpegRules rules)
      : frame_(frame), rules_(rules), reader_(frame.scan) {}

  Result<Bitmap> DecodeJpegScan() {
    // Every block takes at least two bits, so no room is taken for a picture that is not there.
    const auto pixels = static_cast<size_t>(int64_t{frame_.size.width} * frame_.size.height);
    if (pixels / kJpegBlockSize * 2 > frame_.scan.size() * kByteBits) return EFI_UNSUPPORTED;

    Bitmap bitmap = TRY(AllocateImage(frame_.size.width, frame_.size.height));
    const int mcu_side = kBlockSide * frame_.luma_blocks_per_side;
    for (int y = 0; y < bitmap.Height(); y += mcu_side) {
      for (int x = 0; x < bitmap.Width(); x += mcu_side) {
        TRY(DecodeJpegMcu());
        StoreJpegBlockPixels(Rect::FromSize(x, y, mcu_side, mcu_side), bitmap);
      }
    }
    return bitmap;
  }

 private:
  EFI_STATUS DecodeJpegMcu() {
    const int luma_blocks = frame_.luma_blocks_per_side * frame_.luma_blocks_per_side;
    for (Block& block : std::span(luma_).first(static_cast<size_t>(luma_blocks))) {
      TRY(DecodeJpegBlock(frame_.luma, luma_predictor_, block));
    }
    TRY(DecodeJpegBlock(frame_.chroma, cb_predictor_, cb_));
    return DecodeJpegBlock(frame_.chroma, cr_predictor_, cr_);
  }

  EFI_STATUS DecodeJpegBlock(const JpegTables& tables, int16_t& predictor, Block& block) {
    const auto store = [&](size_t position, int value) {
      block[kNaturalIndex[position]] =
          static_cast<int16_t>(value * tables.quantization[position] * (1 << kExtraBits));
    };
    block.fill(0);
    predictor = static_cast<int16_t>(predictor + reader_.DecodeHuffmanCode(tables.dc).value);
    store(0, predictor);
    for (size_t position = 1; position < kJpegBlockSize; ++position) {
      const auto [symbol, value] = reader_.DecodeHuffmanCode(tables.ac);
      if (symbol == kEndOfBlock) break;
      position += symbol >> 4;  // The zeros before the value.
      if (position < kJpegBlockSize) {
        store(position, value);
      } else if (rules_ == JpegRules::Logo) {
        return EFI_UNSUPPORTED;
      }
    }
    for (size_t row = 0; row < kBlockSide; ++row) InverseDct8x8(&block[row * kBlockSide], 1);
    for (size_t column = 0; column < kBlockSide; ++column)
      InverseDct8x8(&block[column], kBlockSide);
    // Samples are rounded, and kept in their range before the colours are mixed from them.
    for (int16_t& value : block) {
      const int sample = (value + (1 << (kExtraBits - 1))) >> kExtraBits;
      value = static_cast<int16_t>(std::clamp(sample, -kLevelShift, kLargestSample - kLevelShift));
    }
    return reader_.HasFailed() ? EFI_UNSUPPORTED : EFI_SUCCESS;
  }

  void StoreJpegBlockPixels(const Rect& mcu, Bitmap& bitmap) const {
    const Rect visible = mcu.Intersection(bitmap.Bounds());
    const auto halving = static_cast<size_t>(frame_.luma_blocks_per_side - 1);
    for (size_t y = 0; y < static_cast<size_t>(visible.Height()); ++y) {
      Pixel* row = bitmap.Row(mcu.top + static_cast<int>(y)) + mcu.left;
      for (size_t x = 0; x < static_cast<size_t>(visible.Width()); ++x) {
        const Block& block = luma_[y / kBlockSide * 2 + x / kBlockSide];
        const int luma = block[y % kBlockSide * kBlockSide + x % kBlockSide] + kLevelShift;
        const size_t chroma = (y >> halving) * kBlockSide + (x >> halving);
        row[x] = WithAlpha(YCbCrToRgb(luma, cb_[chroma], cr_[chroma]), kOpaque);
      }
    }
  }

  const JpegFrame& frame_;
  JpegRules rules_;
  EntropyReader reader_;
  std::array<Block, 4> luma_{};
  Block cb_{};
  Block cr_{};
  int16_t luma_predictor_ = 0;
  int16_t cb_predictor_ = 0;
  int16_t cr_predictor_ = 0;
};

Result<Bitmap> DecodeJpegImage(ByteView file, JpegRules rules) {
  const JpegFrame frame = TRY(ParseJpegMarkers(file, rules));
  return ScanDecoder(frame, rules).DecodeJpegScan();
}

}  // namespace

Result<Bitmap> DecodeJpeg(ByteView file) {
  return FinishImage(DecodeJpegImage(file, JpegRules::Picture));
}

Result<Bitmap> DecodeJpegToBlt(ByteView file) {
  return FinishImage(DecodeJpegImage(file, JpegRules::Logo));
}

}  // namespace vorq::gfx
