#include "update/net/dns_context.h"

#include "update/net/dns_message.h"
#include "update/net/time_random.h"

namespace vorq::net {
namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kAnswerLimit = uefi::Seconds(10);

constexpr OpenFailureTraces kOpenTraces = {
    .locate = "Locate Udp4 Binding Protocol Fail\n",
    .create = "Create Udp Instance Fail\n",
    .open = "Open Udp Protocol Fail Status = %r\n",
};

}  // namespace

Result<std::vector<EFI_HANDLE>> DnsContext::LocateDevices() {
  return LocateCards(EFI_UDP4_PROTOCOL::kBindingGuid, "DNS : Locate Handle Buffer = %r\n");
}

DnsContext::DnsContext(const Ipv4Address& station, const Ipv4Address& subnet_mask,
                       const Ipv4Address& server)
    : config_{.AcceptBroadcast = true,
              .AllowDuplicatePort = true,
              .TimeToLive = kTimeToLive,
              .StationAddress = station,
              .SubnetMask = subnet_mask,
              .RemoteAddress = server,
              .RemotePort = kDnsPort} {
  NetDebugPrint("DNS Init Start\n");
}

EFI_STATUS DnsContext::Connect(EFI_HANDLE card, const Routes& routes) {
  if (card == nullptr) return EFI_ABORTED;
  NetDebugPrint("DNS Connect start\n");
  TRY(Traced(udp_.Open(card, kOpenTraces), "Open Udp4 Protocol Fail\n"));
  TRY(Traced(completion_.Create(), "Initialize UDP4 Instance Data Fail\n"));
  NetDebugPrint("SubnetMask = %a \n", AddressText(config_.SubnetMask));
  TRY(Traced(udp_->Configure(udp_.Get(), &config_), "UDP Configure Fail\n"));
  TRY(Traced(Traced(udp_.AddRoutes(routes), "Udp Add Route Fail, Status = %r\n"),
             "DNS add route table fail\n"));
  udp_->GetModeData(udp_.Get(), &config_, nullptr, nullptr, nullptr);
  NetDebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config_.StationPort);
  return EFI_SUCCESS;
}

Result<std::optional<Ipv4Address>> DnsContext::GetIPbyName(std::string_view host) {
  if (!udp_) return EFI_NOT_STARTED;
  const auto identifier = static_cast<uint16_t>(GetTimeRandom());
  NetDebugPrint("DNS_GetIPbyName TransactionID = %X\n", identifier);
  Bytes query = TRY(BuildDnsQuery(identifier, host));
  NetDebugPrint("DNS TransferData = %a\n", DumpBytes(query, u"%x "));
  TRY(Traced(Transmit(query), "DNSTransmit Fail\n"));

  NetDebugPrint("DNS Receive\n");
  const Bytes response = TRY(Traced(Receive(), "DNS Receive Fail: %r\n"));
  NetDebugPrint("RxData size = %d\n", response.size());
  NetDebugPrint("RxData = %a\n", DumpBytes(response, u"%x "));
  return CheckDnsAnswer(query, response);
}

EFI_STATUS DnsContext::Transmit(MutableByteView datagram) {
  const auto size = static_cast<uint32_t>(datagram.size());
  EFI_UDP4_SESSION_DATA session = {config_.StationAddress, config_.StationPort,
                                   config_.RemoteAddress, config_.RemotePort};
  EFI_UDP4_TRANSMIT_DATA data = {.UdpSessionData = &session,
                                 .DataLength = size,
                                 .FragmentCount = 1,
                                 .FragmentTable = {{size, datagram.data()}}};
  EFI_UDP4_COMPLETION_TOKEN token = {completion_.Arm(), EFI_NOT_READY, {.TxData = &data}};
  TRY(udp_->Transmit(udp_.Get(), &token));
  return Finish(token);
}

Result<Bytes> DnsContext::Receive() {
  EFI_UDP4_COMPLETION_TOKEN token = {completion_.Arm(), EFI_NOT_READY};
  TRY(Traced(udp_->Receive(udp_.Get(), &token), "DNSReceive failed: %r\n"));
  TRY(Finish(token));
  const EFI_UDP4_RECEIVE_DATA& data = *token.Packet.RxData;
  Bytes datagram;
  for (const EFI_FRAGMENT_DATA& fragment : std::span(data.FragmentTable, data.FragmentCount)) {
    Append(datagram, ViewOf(fragment.FragmentBuffer, fragment.FragmentLength));
  }
  uefi::BootServices().SignalEvent(data.RecycleSignal);
  return datagram;
}

// Afterwards the driver no longer holds the token, whatever the outcome.
EFI_STATUS DnsContext::Finish(EFI_UDP4_COMPLETION_TOKEN& token) {
  const EFI_STATUS waited = completion_.Await(*udp_, kAnswerLimit);
  if (Succeeded(waited)) return token.Status;
  udp_->Cancel(udp_.Get(), &token);
  return waited;
}

}  // namespace vorq::net
