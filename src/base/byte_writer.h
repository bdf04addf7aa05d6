// Builds a record or a packet field by field.
#pragma once

#include <bit>

#include "base/bytes.h"
#include "base/text.h"
#include "base/wiped_bytes.h"

namespace vorq {

// Numbers are little-endian unless their name says otherwise.
template <typename Container>
class BasicByteWriter {
 public:
  BasicByteWriter& Append(ByteView bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  template <PlainValue T>
  BasicByteWriter& Write(const T& value) {
    return Append(BytesOf(value));
  }
  BasicByteWriter& U8(uint8_t value) { return Write(value); }
  BasicByteWriter& U16(uint16_t value) { return Write(value); }
  BasicByteWriter& U32(uint32_t value) { return Write(value); }
  BasicByteWriter& U64(uint64_t value) { return Write(value); }
  BasicByteWriter& BigEndianU16(uint16_t value) { return Write(std::byteswap(value)); }
  BasicByteWriter& BigEndianU32(uint32_t value) { return Write(std::byteswap(value)); }
  BasicByteWriter& TerminatedUtf16(StringView text) { return Append(ElementBytes(text)).U16(0); }
  BasicByteWriter& Zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }

  size_t Size() const { return bytes_.size(); }
  ByteView View() const { return bytes_; }
  Container Take() { return std::move(bytes_); }

 private:
  Container bytes_;
};

using ByteWriter = BasicByteWriter<Bytes>;
// For a packet that carries a secret.
using WipedByteWriter = BasicByteWriter<WipedBytes>;

}  // namespace vorq
