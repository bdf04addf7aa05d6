#pragma once

#include <cstddef>
#include <cstdint>

namespace vorq::gfx {

enum class BmpCompression : uint32_t { None = 0, BitFields = 3 };

// The file header and the 40-byte information header behind it.
struct [[gnu::packed]] BmpHeader {
  static constexpr uint16_t kSignature = 'B' | 'M' << 8;
  static constexpr size_t kFileHeaderSize = 14;

  uint16_t signature;
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
  uint32_t info_size;
  int32_t width;
  int32_t height;  // Negative when the top row comes first.
  uint16_t planes;
  uint16_t depth;
  BmpCompression compression;
  uint32_t pixel_data_size;
  uint32_t unused[4];
};
static_assert(sizeof(BmpHeader) == 54);

}  // namespace vorq::gfx
