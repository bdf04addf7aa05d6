#include "update/net/ppp/lcp.h"

#include <bit>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint8_t kMruOption = 1;
constexpr uint8_t kAccmOption = 2;
constexpr uint8_t kAuthenticationOption = 3;
constexpr uint8_t kMagicNumberOption = 5;
constexpr uint8_t kProtocolCompressionOption = 7;
constexpr uint8_t kAddressCompressionOption = 8;
constexpr uint8_t kFcsAlternativesOption = 9;
// Of a rejected packet, which may be no control packet: the byte after its code.
constexpr size_t kIdentifierOffset = 1;

template <typename Number>
void AppendNumberOption(Bytes& options, uint8_t type, Number value) {
  AppendOption(options, type, BytesOf(std::byteswap(value)));
}

template <typename Number>
Bytes NumberOption(uint8_t type, Number value) {
  Bytes option;
  AppendNumberOption(option, type, value);
  return option;
}

}  // namespace

LcpService::LcpService(PppLink& link)
    : Negotiation(link, PppProtocol::Lcp), magic_number_(link.Random()) {}

bool LcpService::HasValidLength(const PppOption& option) const {
  switch (option.type) {
    case kMruOption: return option.value.size() == sizeof(uint16_t);
    case kAuthenticationOption: return option.value.size() >= sizeof(PppProtocol);
    case kAccmOption:
    case kMagicNumberOption: return option.value.size() == sizeof(uint32_t);
    default: return true;
  }
}

Bytes LcpService::NextRequest() {
  NetDebugPrint("LCP Send Config Req\n");
  magic_number_ = magic_number_wanted_ ? link().Random() : 0;
  Bytes options;
  if (mru_wanted_) AppendNumberOption(options, kMruOption, kMru);
  if (magic_number_wanted_) AppendNumberOption(options, kMagicNumberOption, magic_number_);
  return options;
}

Negotiation::Objections LcpService::CheckRequest(const PppOptions& options) {
  NetDebugPrint("LCP_Configure_Req_Check\n");
  Objections objections;
  for (const PppOption& option : options) {
    switch (option.type) {
      case kAuthenticationOption: CheckAuthentication(option, objections); break;
      case kMagicNumberOption:
        if (IsLoopBack(option)) objections.Nak(option, FreshMagicNumber());
        break;
      case kMruOption:
      case kAccmOption:
      case kProtocolCompressionOption:
      case kAddressCompressionOption:
      case kFcsAlternativesOption: break;
      default: objections.Reject(option);
    }
  }
  return objections;
}

// CHAP is accepted whatever its algorithm, and answered with MD5.
void LcpService::CheckAuthentication(const PppOption& option, Objections& objections) {
  const auto protocol = static_cast<PppProtocol>(*ByteReader(option.value).BigEndianU16());
  if (protocol == PppProtocol::Chap) {
    NetDebugPrint("PPP_CHAP_PROTOCOL\n");
    negotiated_auth_ = NegotiatedAuth::Chap;
  } else if (protocol == PppProtocol::Pap) {
    NetDebugPrint("PPP_PAP_PROTOCOL\n");
    negotiated_auth_ = NegotiatedAuth::Pap;
  } else {
    objections.Nak(option,
                   NumberOption(kAuthenticationOption, std::to_underlying(PppProtocol::Pap)));
  }
}

bool LcpService::IsLoopBack(const PppOption& option) const {
  return *ByteReader(option.value).BigEndianU32() == magic_number_;
}

Bytes LcpService::FreshMagicNumber() const {
  return NumberOption(kMagicNumberOption, link().Random());
}

// The peer's suggestions are not taken. One that insists will end by rejecting the option.
bool LcpService::CheckNak(const ControlPacket& packet, const PppOptions& options) {
  Bytes naked;
  for (const PppOption& option : options) {
    if (option.type == kMagicNumberOption && IsLoopBack(option)) Append(naked, FreshMagicNumber());
  }
  if (!naked.empty()) Reply(packet, ControlCode::ConfigureNak, naked);
  return naked.empty() || state() == PppState::ReqSent;
}

void LcpService::OnConfigureReject(const ControlPacket& /*packet*/, const PppOptions& options) {
  if (IsTerminating()) return;
  // In the other states our request has been acknowledged, so this cannot be the answer to it.
  if (state() == PppState::ReqSent || state() == PppState::AckSent) {
    for (const PppOption& option : options) {
      if (option.type == kMruOption) mru_wanted_ = false;
      if (option.type == kMagicNumberOption) magic_number_wanted_ = false;
    }
  }
  RequestAfterRefusal();
}

bool LcpService::OnOtherCode(const ControlPacket& packet) {
  switch (packet.code()) {
    case ControlCode::CodeReject: OnCodeReject(); return true;
    case ControlCode::EchoRequest:
      if (!IsTerminating()) SendEchoReply(packet);
      return true;
    case ControlCode::EchoReply: return state() == PppState::Opened;
    case ControlCode::DiscardRequest: return true;
    default: return false;
  }
}

void LcpService::OnCodeReject() {
  if (state() == PppState::Opened) return Terminate();
  FinishTermination();
}

void LcpService::SendEchoReply(const ControlPacket& request) const {
  ByteReader data(request.data());
  if (Failed(data.Skip(sizeof(magic_number_)))) return;
  NetDebugPrint("LCP Send Echo Reply\n");
  Reply(request, ControlCode::EchoReply,
        ByteWriter().BigEndianU32(magic_number_).Append(data.Rest()).View());
}

void LcpService::SendProtocolReject(ByteView rejected) const {
  const ByteView carried = rejected.subspan(sizeof(PppProtocol));
  const Result<ControlPacket> packet = ControlPacket::Parse(carried);
  const ByteView information = packet ? packet->whole() : carried;
  link().Send(PppProtocol::Lcp, ControlCode::ProtocolReject,
              ReadAt<uint8_t>(carried, kIdentifierOffset).ValueOr(0),
              ByteWriter().Append(rejected.first(sizeof(PppProtocol))).Append(information).View());
}

}  // namespace vorq::net
