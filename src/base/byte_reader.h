// The one way to read outside data: every read is checked against the end.
#pragma once

#include "base/bytes.h"
#include "base/guid.h"
#include "base/text.h"

namespace vorq {

// A read past the end gives EFI_BAD_BUFFER_SIZE and consumes nothing. Numbers are little-endian
// unless their name says otherwise.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  template <PlainValue T>
  Result<T> Read() {
    return ReadAt<T>(TRY(Bytes(sizeof(T))));
  }
  Result<uint8_t> U8();
  Result<uint16_t> U16();
  Result<uint32_t> U24();
  Result<uint32_t> U32();
  Result<uint64_t> U64();
  Result<uint16_t> BigEndianU16();
  Result<uint32_t> BigEndianU32();
  Result<EFI_GUID> Guid();

  Result<ByteView> Bytes(size_t size);
  // Text up to its NUL, which must be there and is consumed.
  Result<String> TerminatedUtf16();
  Result<std::string_view> TerminatedAscii();
  // Consumes all that is left.
  ByteView Rest();

  EFI_STATUS Skip(size_t size);
  EFI_STATUS Seek(size_t offset);

  size_t Offset() const { return offset_; }
  size_t Remaining() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return Remaining() == 0; }

 private:
  ByteView bytes_;
  size_t offset_ = 0;
};

}  // namespace vorq
