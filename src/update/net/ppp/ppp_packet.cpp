#include "update/net/ppp/ppp_packet.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace vorq::net {

Result<ControlPacket> ControlPacket::Parse(ByteView bytes) {
  ByteReader reader(bytes);
  TRY(reader.Skip(kHeaderSize - sizeof(uint16_t)));
  const uint16_t length = TRY(reader.BigEndianU16());
  if (length < kHeaderSize) return EFI_BAD_BUFFER_SIZE;
  return ControlPacket(TRY(Slice(bytes, 0, length)));
}

Result<PppOptions> ParseOptions(ByteView data) {
  PppOptions options;
  while (!data.empty()) {
    const uint8_t length = TRY(ReadAt<uint8_t>(data, 1));
    if (length < PppOption::kHeaderSize) return EFI_BAD_BUFFER_SIZE;
    const ByteView whole = TRY(Slice(data, 0, length));
    options.push_back({whole[0], whole.subspan(PppOption::kHeaderSize), whole});
    data = data.subspan(length);
  }
  return options;
}

void AppendOption(Bytes& options, uint8_t type, ByteView value) {
  options.push_back(type);
  options.push_back(PppOption::kHeaderSize + value.size());
  Append(options, value);
}

void PppLink::SendPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteView data,
                         size_t padding) const {
  data = data.first(std::min(data.size(), kMru - ControlPacket::kHeaderSize));
  // An authentication request carries the password.
  WipedByteWriter packet;
  packet.BigEndianU16(std::to_underlying(protocol)).U8(code).U8(identifier);
  packet.BigEndianU16(ControlPacket::kHeaderSize + data.size()).Append(data).Zeros(padding);
  send_(packet.View());
}

}  // namespace vorq::net
