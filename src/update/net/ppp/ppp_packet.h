// The packets of PPP's control protocols (RFC 1661), and the link that they are sent on.
#pragma once

#include <functional>

#include "base/bytes.h"

namespace vorq::net {

// The most that fits a PPPoE frame.
inline constexpr uint16_t kMru = 1492;

enum class PppProtocol : uint16_t {
  Ip = 0x0021,
  Ipcp = 0x8021,
  Lcp = 0xC021,
  Pap = 0xC023,
  Chap = 0xC223,
};

// Of LCP and IPCP. PAP and CHAP number their own.
enum class ControlCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck,
  ConfigureNak,
  ConfigureReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
};

// Views a received packet up to its Length.
class ControlPacket {
 public:
  static constexpr size_t kHeaderSize = 4;

  // Fails when the Length is less than the header or more than there is.
  static Result<ControlPacket> Parse(ByteView bytes);

  template <typename Code = ControlCode>
  Code code() const {
    return static_cast<Code>(whole_[0]);
  }
  uint8_t identifier() const { return whole_[1]; }
  ByteView data() const { return whole_.subspan(kHeaderSize); }
  ByteView whole() const { return whole_; }

 private:
  explicit ControlPacket(ByteView whole) : whole_(whole) {}

  ByteView whole_;
};

struct PppOption {
  static constexpr size_t kHeaderSize = 2;

  uint8_t type;
  ByteView value;
  ByteView whole;
};
using PppOptions = std::vector<PppOption>;

// Fails unless the bytes are whole options and nothing else.
Result<PppOptions> ParseOptions(ByteView data);
void AppendOption(Bytes& options, uint8_t type, ByteView value);

// What the protocols of one session share.
class PppLink {
 public:
  // `send` gets a protocol field and its packet. `random` makes magic numbers.
  PppLink(std::function<void(ByteView)> send, std::function<uint32_t()> random)
      : send_(std::move(send)), random_(std::move(random)) {}

  // Data that would pass the MRU is cut. The padding follows the packet's Length.
  template <typename Code>
  void Send(PppProtocol protocol, Code code, uint8_t identifier, ByteView data,
            size_t padding = 0) const {
    SendPacket(protocol, static_cast<uint8_t>(code), identifier, data, padding);
  }
  uint8_t NextIdentifier() { return ++identifier_; }
  uint32_t Random() const { return random_(); }

 private:
  void SendPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteView data,
                  size_t padding) const;

  std::function<void(ByteView)> send_;
  std::function<uint32_t()> random_;
  uint8_t identifier_ = 0;
};

}  // namespace vorq::net
