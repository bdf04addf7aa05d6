#include "update/net/ppp/pppoe_frame.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "update/net/ppp/ppp_packet.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr size_t kHeadersSize = 20;  // Of Ethernet and of PPPoE.
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kLongestTags = 1484;
constexpr size_t kDumpedBytes = 30;
constexpr size_t kDumpedBytesInLine = 16;
constexpr size_t kDumpedAuthenticationBytes = 4;

ByteView AtMost(ByteView bytes, size_t count) { return bytes.first(std::min(bytes.size(), count)); }

bool CarriesAuthentication(const PppoeFrame& frame) {
  const auto protocol = PppProtocol{ByteReader(frame.payload).BigEndianU16().ValueOr(0)};
  return frame.ether_type != EtherType::Discovery &&
         (protocol == PppProtocol::Pap || protocol == PppProtocol::Chap);
}

EFI_STATUS TakeTag(DiscoveryTags& tags, TagType type, ByteView value) {
  switch (type) {
    case TagType::ServiceName: tags.service_names.push_back(value); break;
    case TagType::AcName: tags.ac_name = value; break;
    case TagType::HostUniq:
      if (value.size() != sizeof(uint32_t)) {
        NetDebugPrint("Host-Uniq tag has wrong length: %d\n", value.size());
        return EFI_ABORTED;
      }
      tags.host_uniq = LoadUnsigned(value);
      break;
    case TagType::AcCookie: tags.ac_cookie = value; break;
    case TagType::ServiceNameError: tags.error_name = "Service-Name-Error"; break;
    case TagType::AcSystemError: tags.error_name = "AC-System-Error"; break;
    case TagType::GenericError: tags.error_name = "Generic-Error"; break;
    case TagType::EndOfList: return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

}  // namespace

Result<PppoeFrame> PppoeFrame::Parse(ByteView bytes) {
  if (bytes.size() < kHeadersSize)
    return Traced(EFI_ABORTED, "Receive Discovery Packet Size Error\n");
  ByteReader reader(bytes);
  PppoeFrame frame;
  frame.destination = TRY(reader.Read<MacAddress>());
  frame.source = TRY(reader.Read<MacAddress>());
  frame.ether_type = EtherType{TRY(reader.BigEndianU16())};
  if (const uint8_t version_type = TRY(reader.U8()); version_type != kVersionType) {
    NetDebugPrint("Wrong Type: 0x%x\n", version_type);
    return EFI_ABORTED;
  }
  frame.code = TRY(reader.Read<PppoeCode>());
  frame.session_id = TRY(reader.BigEndianU16());
  const uint16_t length = TRY(reader.BigEndianU16());
  if (kHeadersSize + length > bytes.size()) NetDebugPrint("Wrong Length: %d\n", length);
  frame.payload = TRY(reader.Bytes(length));
  return frame;
}

WipedBytes PppoeFrame::Serialize() const {
  WipedByteWriter frame;
  frame.Append(destination).Append(source).BigEndianU16(std::to_underlying(ether_type));
  frame.U8(kVersionType).Write(code).BigEndianU16(session_id).BigEndianU16(payload.size());
  return frame.Append(payload).Take();
}

void PppoeFrame::Trace(std::string_view operation) const {
  // Even the header would give away the length of a password.
  if (CarriesAuthentication(*this)) {
    NetDebugPrint("%a: %a\n", operation,
                  DumpBytes(AtMost(payload, kDumpedAuthenticationBytes), u"%02x "));
    return;
  }
  NetDebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
                operation, std::byteswap(std::to_underlying(ether_type)), kVersionType, code,
                std::byteswap(session_id), std::byteswap(static_cast<uint16_t>(payload.size())));
  const ByteView dumped = AtMost(payload, kDumpedBytes);
  const ByteView first_line = AtMost(dumped, kDumpedBytesInLine);
  NetDebugPrint("data(first 30 bytes)= %a\n%a\n", DumpBytes(first_line, u"%02x "),
                DumpBytes(dumped.subspan(first_line.size()), u"%02x "));
}

Result<DiscoveryTags> DiscoveryTags::Parse(ByteView payload) {
  DiscoveryTags tags;
  for (ByteReader reader(payload); !reader.AtEnd();) {
    const auto type = TagType{TRY(reader.BigEndianU16())};
    const ByteView value = TRY(reader.Bytes(TRY(reader.BigEndianU16())));
    if (type == TagType::EndOfList && value.empty()) break;
    TRY(TakeTag(tags, type, value));
  }
  return tags;
}

void AppendTag(Bytes& tags, TagType type, ByteView value) {
  if (tags.size() + kTagHeaderSize + value.size() > kLongestTags) return;
  ByteWriter tag;
  tag.BigEndianU16(std::to_underlying(type)).BigEndianU16(value.size()).Append(value);
  Append(tags, tag.View());
}

}  // namespace vorq::net
