// What precedes the picture data in a baseline JPEG file (ITU-T T.81, annex B).
#pragma once

#include <array>
#include <vector>

#include "base/bytes.h"
#include "gfx/geometry.h"

namespace vorq::gfx {

// Both uses decode alike; they differ in which files they take.
enum class JpegRules : uint8_t {
  Logo,     // Refuses markers that it does not know, and a run of zeros past the end of a block.
  Picture,  // Needs JFIF and an end marker, and refuses a restart interval.
};

inline constexpr uint8_t kJpegMarkerPrefix = 0xFF;
inline constexpr size_t kJpegBlockSize = 64;

struct HuffmanCode {
  uint16_t length = 0;
  uint16_t code = 0;
  uint16_t symbol = 0;
};

// By length, then by code.
using HuffmanTable = std::vector<HuffmanCode>;

struct JpegTables {
  ByteView quantization;  // In zigzag order.
  HuffmanTable dc;
  HuffmanTable ac;
};

struct JpegFrame {
  Size size;
  int luma_blocks_per_side = 1;  // Of an MCU: 1 for 4:4:4, 2 for 4:2:0.
  JpegTables luma;
  JpegTables chroma;
  ByteView scan;  // From the entropy-coded data to the end of the file.
};

Result<JpegFrame> ParseJpegMarkers(ByteView file, JpegRules rules);

// `counts` has the number of codes of each length from 1 on, and `symbols` one byte for each code.
Result<HuffmanTable> JpegBuildHuffmanTable(ByteView counts, ByteView symbols);

}  // namespace vorq::gfx
