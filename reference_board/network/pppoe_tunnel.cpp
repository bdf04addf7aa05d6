#include "reference_board/network/pppoe_tunnel.h"

#include <bit>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace vorq::board {
namespace {

using MacAddress = std::array<uint8_t, 6>;

constexpr uint16_t kIpEtherType = 0x0800;
constexpr uint16_t kArpEtherType = 0x0806;
constexpr uint16_t kArpRequest = 1;
constexpr uint16_t kArpReply = 2;
constexpr uint8_t kTcpProtocol = 6;
constexpr uint8_t kSynFlag = 0x02;
constexpr uint8_t kSegmentSizeOption = 2;
// What is left of 1492 bytes after the headers of IP and TCP.
constexpr uint16_t kLargestSegment = 1452;

// The numbers in these are big-endian.
#pragma pack(push, 1)
struct EthernetHeader {
  MacAddress destination;
  MacAddress source;
  uint16_t type;
};

struct SessionHeader {
  EthernetHeader ethernet;
  uint8_t version_type;
  uint8_t code;
  uint16_t session_id;
  uint16_t length;
  uint16_t protocol;
};

struct ArpFrame {
  EthernetHeader ethernet;
  uint8_t address_kinds[6];
  uint16_t operation;
  MacAddress sender_mac;
  uint32_t sender_ip;
  MacAddress target_mac;
  uint32_t target_ip;
};

// A TCP segment as the firmware opens a connection with it: its first option is the segment size.
struct SynPacket {
  uint8_t ip_header_start[9];
  uint8_t protocol;
  uint8_t ip_header_end[10];
  uint8_t tcp_header_start[13];
  uint8_t flags;
  uint16_t window;
  uint16_t checksum;
  uint16_t urgent_pointer;
  uint8_t option;
  uint8_t option_length;
  uint16_t segment_size;
};
#pragma pack(pop)

constexpr uint16_t Big(uint16_t value) { return std::byteswap(value); }

// The IP stack knows nothing of the eight bytes that PPPoE takes from each frame.
void ClampSegmentSize(MutableByteView packet) {
  Result<SynPacket> syn = ReadAt<SynPacket>(packet);
  if (!syn || syn->protocol != kTcpProtocol || (syn->flags & kSynFlag) == 0 ||
      syn->option != kSegmentSizeOption || Big(syn->segment_size) <= kLargestSegment) {
    return;
  }
  const uint32_t sum = Big(syn->checksum) + Big(syn->segment_size) - kLargestSegment;
  syn->checksum = Big(sum + (sum >> 16));
  syn->segment_size = Big(kLargestSegment);
  WriteAt(packet, 0, *syn);
}

}  // namespace

std::optional<Bytes> WrapIpFrame(const VorqPppoeData& session, ByteView frame) {
  ByteReader reader(frame);
  if (reader.Read<EthernetHeader>().ValueOr({}).type != Big(kIpEtherType)) return std::nullopt;
  Bytes packet = ToVector(reader.Rest());
  ClampSegmentSize(packet);
  const SessionHeader header = {
      .ethernet = {session.ServerAddress, session.ClientAddress, Big(session.EtherType)},
      .version_type = session.VersionType,
      .code = session.Code,
      .session_id = session.SessionId,
      .length = Big(sizeof(session.PppProtocol) + packet.size()),
      .protocol = Big(session.PppProtocol),
  };
  return ByteWriter().Write(header).Append(packet).Take();
}

std::optional<Bytes> UnwrapIpFrame(const VorqPppoeData& session, ByteView frame) {
  ByteReader reader(frame);
  SessionHeader header = reader.Read<SessionHeader>().ValueOr({});
  const Result<ByteView> packet = reader.Bytes(Big(header.length) - sizeof(header.protocol));
  if (!packet || header.ethernet.type != Big(session.EtherType) ||
      header.ethernet.source != session.ServerAddress || header.session_id != session.SessionId ||
      header.protocol != Big(session.PppProtocol)) {
    return std::nullopt;
  }
  header.ethernet.type = Big(kIpEtherType);
  return ByteWriter().Write(header.ethernet).Append(*packet).Take();
}

std::optional<Bytes> AnswerArpRequest(const VorqPppoeData& session, ByteView frame) {
  const ArpFrame request = ReadAt<ArpFrame>(frame).ValueOr({});
  if (request.ethernet.type != Big(kArpEtherType) || request.operation != Big(kArpRequest)) {
    return std::nullopt;
  }
  ArpFrame reply = request;
  reply.ethernet.destination = reply.target_mac = session.ClientAddress;
  reply.ethernet.source = reply.sender_mac = session.ServerAddress;
  reply.operation = Big(kArpReply);
  reply.sender_ip = request.target_ip;
  reply.target_ip = request.sender_ip;
  return ToVector(BytesOf(reply));
}

}  // namespace vorq::board
