#include "update/net/ppp/ipcp.h"

#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint8_t kAddressOption = 3;
constexpr uint8_t kPrimaryDnsOption = 129;
constexpr uint8_t kSecondaryDnsOption = 131;

void TraceUnknownReject(const PppOption& option, size_t index, size_t total) {
  NetDebugPrint("*(PacketBuffer + Index) = %x\n", option.type);
  NetDebugPrint(
      "[NCP_IP_Configure_Reject_Check] default, IP = %a, Index = %x, NCPData->Length = %x, "
      "ALLTypeLength = %x\n",
      AddressText(ReadAt<Ipv4Address>(option.value).ValueOr(kNoAddress)), index,
      option.whole.size(), total);
}

}  // namespace

IpcpService::IpcpService(PppLink& link, Negotiation& lcp, const Ipv4Address& primary_dns,
                         const Ipv4Address& secondary_dns)
    : Negotiation(link, PppProtocol::Ipcp),
      lcp_(lcp),
      address_{kAddressOption, "NCP_IP_ADDRESS"},
      primary_dns_{kPrimaryDnsOption, "NCP_PRIMARY_DNS_ADDRESS", primary_dns},
      secondary_dns_{kSecondaryDnsOption, "NCP_SECONDARY_DNS_ADDRESS", secondary_dns} {}

IpcpService::AddressOption* IpcpService::Find(uint8_t type) {
  for (AddressOption* own : {&address_, &primary_dns_, &secondary_dns_}) {
    if (own->type == type) return own;
  }
  return nullptr;
}

bool IpcpService::HasValidLength(const PppOption& option) const {
  const bool is_address = option.type == kAddressOption || option.type == kPrimaryDnsOption ||
                          option.type == kSecondaryDnsOption;
  return !is_address || option.value.size() == sizeof(Ipv4Address);
}

Bytes IpcpService::NextRequest() {
  NetDebugPrint("NCP_IP_Send_Config_Req\n");
  Bytes options;
  for (const AddressOption* own : {&address_, &primary_dns_, &secondary_dns_}) {
    if (own->wanted) AppendOption(options, own->type, own->value.Addr);
  }
  return options;
}

// The peer's own address serves as our first proposal, which it then corrects with a Nak.
Negotiation::Objections IpcpService::CheckRequest(const PppOptions& options) {
  NetDebugPrint("NCP_Configure_Req_Check\n");
  Objections objections;
  for (const PppOption& option : options) {
    AddressOption* own = Find(option.type);
    const Ipv4Address value = own != nullptr ? *ReadAt<Ipv4Address>(option.value) : kNoAddress;
    if (own != nullptr) NetDebugPrint("PPPoE %a IP = %a\n", own->name, AddressText(value));
    if (own == &address_) {
      if (value != kNoAddress && !address_assigned_) own->value = value;
    } else if (value != kNoAddress) {
      own->value = value;
    } else {
      objections.Reject(option);
    }
  }
  return objections;
}

bool IpcpService::CheckNak(const ControlPacket& packet, const PppOptions& options) {
  Bytes unknown;
  for (const PppOption& option : options) {
    if (AddressOption* own = Find(option.type)) {
      own->value = *ReadAt<Ipv4Address>(option.value);
      address_assigned_ |= own == &address_;
    } else {
      Append(unknown, option.whole);
    }
  }
  if (!unknown.empty()) Reply(packet, ControlCode::ConfigureReject, unknown);
  return unknown.empty() || state() == PppState::Opened;
}

bool IpcpService::CheckReject(const ControlPacket& packet, const PppOptions& options) {
  const size_t total = packet.data().size();
  NetDebugPrint("NCP_IP_Configure_Reject_Check\n");
  NetDebugPrint("(LCP_PACKET *)PacketBuffer)->Identifier = %x\n", packet.identifier());
  NetDebugPrint("LCPService->ReceiveIdentifier = %x\n", packet.identifier());
  NetDebugPrint("[NCP_IP_Configure_Reject_Check] ALLTypeLength = %x\n", total);
  bool address_refused = false;
  for (const PppOption& option : options) {
    const size_t index = option.whole.data() - packet.data().data();
    AddressOption* own = Find(option.type);
    if (own == nullptr) {
      TraceUnknownReject(option, index, total);
      continue;
    }
    NetDebugPrint("[NCP_IP_Configure_Reject_Check] %a, Index = %x, ALLTypeLength = %x\n", own->name,
                  index, total);
    if (own == &address_) {
      address_refused = true;
    } else {
      own->wanted = false;
    }
  }
  NetDebugPrint("[NCP_IP_Configure_Reject_Check] Status = %x\n",
                address_refused ? EFI_UNSUPPORTED : EFI_SUCCESS);
  return address_refused;
}

void IpcpService::OnConfigureReject(const ControlPacket& packet, const PppOptions& options) {
  const bool address_refused = CheckReject(packet, options);
  TraceStep("NCP_IP_Configure_Reject_Check", !address_refused);
  if (IsTerminating()) {
    if (!address_refused) Finish(PppState::Stopped);
  } else if (state() != PppState::Opened) {
    address_refused ? Finish(PppState::Stopped) : RequestAfterRefusal();
  } else if (address_refused) {
    Terminate();
  }
}

bool IpcpService::OnOtherCode(const ControlPacket& packet) {
  return IsTerminating() && packet.code() == ControlCode::EchoReply;
}

void IpcpService::Finish(PppState state) {
  SetState(state);
  lcp_.SetState(state);
}

}  // namespace vorq::net
