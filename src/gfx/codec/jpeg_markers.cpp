/*
 * Walks the segments of a JPEG file up to the start of the scan and gathers size, sampling and
 * tables into a JpegFrame. The frame's quantization tables and scan are views into the file, so
 * the file must outlive it. Each segment is parsed through a reader of its own, which keeps a bad
 * count inside from running into the next segment. Tables and frame header may come in any order,
 * since IsComplete looks for them only after the scan header.
 */
#include "gfx/codec/jpeg_markers.h"

#include <algorithm>
#include <numeric>

#include "base/byte_reader.h"

namespace vorq::gfx {
namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kEndOfImage = 0xD9,
  kStartOfScan = 0xDA,
  kQuantizationTables = 0xDB,
  kRestartInterval = 0xDD,
  kFirstApplication = 0xE0,
};

constexpr uint8_t kComponents = 3;
constexpr uint8_t kPrecision = 8;
constexpr size_t kLongestCode = 16;
constexpr size_t kMostSymbols = 256;
constexpr size_t kScanHeaderSize = 10;

// Bits of a table's id byte: bit 0 picks chroma over luma and, for Huffman tables, bit 4 picks AC
// over DC.
constexpr uint8_t kChromaTable = 0x01;
constexpr uint8_t kAcTable = 0x10;
// Horizontal sampling factor in the high four bits, vertical in the low four.
constexpr uint8_t kSampledOnce = 0x11;
constexpr uint8_t kSampledTwice = 0x22;

class MarkerParser {
 public:
  MarkerParser(ByteView file, JpegRules rules) : reader_(file), rules_(rules) {}

  Result<JpegFrame> Parse() {
    if (TRY(NextMarker()) != kStartOfImage) return EFI_UNSUPPORTED;
    uint8_t marker = 0;
    while (marker != kStartOfScan) {
      marker = TRY(NextMarker());
      const uint16_t length = TRY(reader_.BigEndianU16());
      // The length counts its own two bytes, so 67 leaves 65 of content, and anything below 2
      // would wrap the subtraction.
      if (marker == kEndOfImage || length < sizeof(length)) return EFI_UNSUPPORTED;
      TRY(ReadSegment(marker, TRY(reader_.Bytes(length - sizeof(length)))));
    }
    frame_.scan = reader_.Rest();
    if (!IsComplete()) return EFI_UNSUPPORTED;
    return std::move(frame_);
  }

 private:
  // Segments must follow each other without a gap. Picture rules skip repeated 0xFF bytes before a
  // marker; under Logo rules the second 0xFF is returned as the marker itself, and ReadSegment
  // refuses it.
  Result<uint8_t> NextMarker() {
    if (TRY(reader_.U8()) != kJpegMarkerPrefix) return EFI_UNSUPPORTED;
    uint8_t marker = TRY(reader_.U8());
    while (marker == kJpegMarkerPrefix && rules_ == JpegRules::Picture) marker = TRY(reader_.U8());
    return marker;
  }

  EFI_STATUS ReadSegment(uint8_t marker, ByteView segment) {
    switch (marker) {
      case kBaselineFrame: return ReadFrameHeader(ByteReader(segment));
      case kHuffmanTables: return ReadHuffmanTables(ByteReader(segment));
      case kQuantizationTables: return ReadQuantizationTables(ByteReader(segment));
      // For three components: one byte of count, two for each component and three at the end.
      case kStartOfScan: return Accept(segment.size() == kScanHeaderSize);
      case kRestartInterval: return Accept(rules_ == JpegRules::Logo);
      case kFirstApplication:
        // Once set it stays set, so a later segment with the same marker but other content does
        // not undo it.
        jfif_ = jfif_ || AsciiFromBytes(segment) == "JFIF";
        return EFI_SUCCESS;
      default:
        return Accept(rules_ == JpegRules::Picture ||
                      (marker > kFirstApplication && marker != kJpegMarkerPrefix) ||
                      (marker >= kFirstRestart && marker <= kLastRestart));
    }
  }

  EFI_STATUS ReadFrameHeader(ByteReader header) {
    TRY(Accept(TRY(header.U8()) == kPrecision));
    frame_.size.height = TRY(header.BigEndianU16());
    frame_.size.width = TRY(header.BigEndianU16());
    TRY(Accept(TRY(header.U8()) == kComponents));

    struct Component {
      uint8_t id;
      uint8_t sampling;
      uint8_t table;
    };
    // The struct holds single bytes and has no padding, so this takes nine bytes in file order.
    // Components are told apart by position, not by id.
    const auto [y, cb, cr] = TRY(header.Read<std::array<Component, kComponents>>());
    frame_.luma_blocks_per_side = y.sampling == kSampledTwice ? 2 : 1;
    return Accept((y.sampling == kSampledOnce || y.sampling == kSampledTwice) &&
                  cb.sampling == kSampledOnce && cr.sampling == kSampledOnce);
  }

  // A segment may hold several tables, each an id byte and 64 entries. An empty view means not yet
  // given, so a second table with the same id is refused. A 16-bit table has a high half of 1 in
  // its id, such as 0x10, and fails the range check.
  EFI_STATUS ReadQuantizationTables(ByteReader tables) {
    while (!tables.AtEnd()) {
      const uint8_t id = TRY(tables.U8());
      ByteView& table = TablesFor(id).quantization;
      TRY(Accept(id <= kChromaTable && table.empty()));
      table = TRY(tables.Bytes(kJpegBlockSize));
    }
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadHuffmanTables(ByteReader tables) {
    while (!tables.AtEnd()) {
      const uint8_t id = TRY(tables.U8());
      // 0x11 is the AC table of chroma and 0x00 the DC table of luma; an id with other bits set is
      // refused below.
      HuffmanTable& table = (id & kAcTable) != 0 ? TablesFor(id).ac : TablesFor(id).dc;
      TRY(Accept((id & ~(kAcTable | kChromaTable)) == 0 && table.empty()));
      const ByteView counts = TRY(tables.Bytes(kLongestCode));
      // Sixteen counts can add up to 16 * 255 = 4080; JpegBuildHuffmanTable sets the lower limit.
      const size_t total = std::accumulate(counts.begin(), counts.end(), size_t{0});
      table = TRY(JpegBuildHuffmanTable(counts, TRY(tables.Bytes(total))));
    }
    return EFI_SUCCESS;
  }

  bool IsComplete() const {
    const auto has_all = [](const JpegTables& tables) {
      return !tables.quantization.empty() && !tables.dc.empty() && !tables.ac.empty();
    };
    if (frame_.size.IsEmpty() || !has_all(frame_.luma) || !has_all(frame_.chroma)) return false;
    if (rules_ == JpegRules::Logo) return true;
    // Entropy-coded data follows a 0xFF of its own with a zero byte, so this pair does not occur
    // as picture data.
    constexpr std::array<uint8_t, 2> kEnd = {kJpegMarkerPrefix, kEndOfImage};
    const ByteView scan = frame_.scan;
    return jfif_ && std::search(scan.begin(), scan.end(), kEnd.begin(), kEnd.end()) != scan.end();
  }

  JpegTables& TablesFor(uint8_t id) {
    return (id & kChromaTable) != 0 ? frame_.chroma : frame_.luma;
  }

  static EFI_STATUS Accept(bool condition) { return condition ? EFI_SUCCESS : EFI_UNSUPPORTED; }

  ByteReader reader_;
  JpegRules rules_;
  JpegFrame frame_;
  bool jfif_ = false;
};

}  // namespace

Result<JpegFrame> ParseJpegMarkers(ByteView file, JpegRules rules) {
  return MarkerParser(file, rules).Parse();
}

Result<HuffmanTable> JpegBuildHuffmanTable(ByteView counts, ByteView symbols) {
  if (symbols.size() > kMostSymbols) return EFI_UNSUPPORTED;
  ByteReader symbol_reader(symbols);
  HuffmanTable table;
  uint32_t code = 0;
  uint16_t length = 1;
  // Codes of one length count up by one, and going to the next length appends a 0 bit. Counts of
  // 0, 2, 1 give 00 and 01, then 100.
  for (const uint8_t count : counts) {
    for (int i = 0; i < count; ++i) {
      if (code >> length != 0) return EFI_UNSUPPORTED;  // More codes than this length has room for.
      // The check above keeps a code within its length, so for up to 16 lengths the cast loses
      // nothing.
      table.push_back({length, static_cast<uint16_t>(code++), TRY(symbol_reader.U8())});
    }
    code <<= 1;
    ++length;
  }
  return table;
}

}  // namespace vorq::gfx
