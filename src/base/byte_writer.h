// Builds a record or a packet field by field.
#pragma once

#include <bit>

#include "base/bytes.h"
#include "base/text.h"

namespace vorq {

// Numbers are little-endian unless their name says otherwise.
class ByteWriter {
 public:
  ByteWriter& Append(ByteView bytes) {
    vorq::Append(bytes_, bytes);
    return *this;
  }
  template <PlainValue T>
  ByteWriter& Write(const T& value) {
    return Append(BytesOf(value));
  }
  ByteWriter& U8(uint8_t value) { return Write(value); }
  ByteWriter& U16(uint16_t value) { return Write(value); }
  ByteWriter& U32(uint32_t value) { return Write(value); }
  ByteWriter& U64(uint64_t value) { return Write(value); }
  ByteWriter& BigEndianU16(uint16_t value) { return Write(std::byteswap(value)); }
  ByteWriter& BigEndianU32(uint32_t value) { return Write(std::byteswap(value)); }
  ByteWriter& TerminatedUtf16(StringView text) { return Append(ElementBytes(text)).U16(0); }
  ByteWriter& Zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  size_t Size() const { return bytes_.size(); }
  ByteView View() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace vorq
