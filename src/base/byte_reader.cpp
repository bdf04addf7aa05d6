#include "base/byte_reader.h"

#include <bit>

namespace vorq {

Result<uint8_t> ByteReader::U8() { return Read<uint8_t>(); }
Result<uint16_t> ByteReader::U16() { return Read<uint16_t>(); }
Result<uint32_t> ByteReader::U24() { return static_cast<uint32_t>(LoadUnsigned(TRY(Bytes(3)))); }
Result<uint32_t> ByteReader::U32() { return Read<uint32_t>(); }
Result<uint64_t> ByteReader::U64() { return Read<uint64_t>(); }
Result<uint16_t> ByteReader::BigEndianU16() { return std::byteswap(TRY(U16())); }
Result<uint32_t> ByteReader::BigEndianU32() { return std::byteswap(TRY(U32())); }
Result<EFI_GUID> ByteReader::Guid() { return Read<EFI_GUID>(); }

Result<ByteView> ByteReader::Bytes(size_t size) {
  const ByteView taken = TRY(Slice(bytes_, offset_, size));
  offset_ += size;
  return taken;
}

Result<String> ByteReader::TerminatedUtf16() {
  String text = Utf16FromBytes(bytes_.subspan(offset_));
  TRY(Skip((text.size() + 1) * sizeof(char16_t)));
  return text;
}

Result<std::string_view> ByteReader::TerminatedAscii() {
  const std::string_view text = AsciiFromBytes(bytes_.subspan(offset_));
  TRY(Skip(text.size() + 1));
  return text;
}

ByteView ByteReader::Rest() { return *Bytes(Remaining()); }

EFI_STATUS ByteReader::Skip(size_t size) { return Bytes(size).Status(); }

EFI_STATUS ByteReader::Seek(size_t offset) {
  if (offset > bytes_.size()) return EFI_BAD_BUFFER_SIZE;
  offset_ = offset;
  return EFI_SUCCESS;
}

}  // namespace vorq
