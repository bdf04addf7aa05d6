#include "update/net/dns_context.h"

#include "update/net/dns_message.h"
#include "update/net/time_random.h"

namespace vorq::net {
namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kAnswerLimit = uefi::Seconds(10);

constexpr ChildTraces kChildTraces = {
    .locate = {"Locate Udp4 Binding Protocol\n", "Locate Udp4 Binding Protocol Fail\n"},
    .create = {"Create Udp Instance\n", "Create Udp Instance Fail\n"},
    .open = {"Open Udp Protocol\n", "Open Udp Protocol Fail Status = %r\n"},
    .close = {"Debug: Close UDP4 Protocol\n", "gBS->CloseProtocol(Udp4) = %r\n"},
    .destroy = {"Debug: Destroy child\n", "UdpSb->DestroyChild() = %r\n"},
    .created = "Udp4pack->UdpInstanceHandle=%x\n",
    .destroyed = "Debug: Destroy child success\n",
};

void TraceRoute(size_t index, const EFI_IP4_ROUTE_TABLE& route) {
  NetDebugPrint("SubnetAddress[%x]=%x\n", index, LoadUnsigned(route.SubnetAddress.Addr));
  NetDebugPrint("SubnetMask[%x]=%x\n", index, LoadUnsigned(route.SubnetMask.Addr));
  NetDebugPrint("GatewayAddress[%x]=%x\n", index, LoadUnsigned(route.GatewayAddress.Addr));
}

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
  NetDebugPrint("Open UDP4 Protocol\n");
  NetDebugPrint("DeviceHandle=%x\n", reinterpret_cast<uintptr_t>(card));
  TRY(Traced(udp_.Open(card, kChildTraces), "Open Udp4 Protocol Fail\n"));
  NetDebugPrint("Initialize UDP4 Instance Data\n");
  TRY(Traced(completion_.Create(), "CreateEvent TransmitCallback error, Status = %r\n",
             "InitializeInstanceData() error, close events\n",
             "Initialize UDP4 Instance Data Fail\n"));
  NetDebugPrint("Configure UDP4 Instance\n");
  NetDebugPrint("SubnetMask = %a \n", AddressText(config_.SubnetMask));
  TRY(Traced(udp_->Configure(udp_.Get(), &config_), "UDP Configure Fail\n",
             "Configure UDP4 Instance Fail\n"));
  NetDebugPrint("DNS Route\n");
  NetDebugPrint("RouteTableSize=%x\n", routes.size());
  TRY(Traced(udp_.AddRoutes(routes, TraceRoute), "Udp Add Route Fail, Status = %r\n",
             "DNS add route table fail\n"));
  udp_->GetModeData(udp_.Get(), &config_, nullptr, nullptr, nullptr);
  NetDebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config_.StationPort);
  return EFI_SUCCESS;
}

Result<std::optional<Ipv4Address>> DnsContext::Resolve(std::string_view host,
                                                       std::string_view operation) {
  if (!udp_) return EFI_NOT_STARTED;
  const auto identifier = static_cast<uint16_t>(GetTimeRandom());
  NetDebugPrint("%a TransactionID = %X\n", operation, identifier);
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
  NetDebugPrint("Udp4Pack->TxData.DataLength = %d\n", size);
  TRY(udp_->Transmit(udp_.Get(), &token));
  constexpr std::string_view kStatusTrace = "Udp4Pack->TransmitToken.Status = %r\n";
  TRY(Await(token, kStatusTrace));
  NetDebugPrint("Udp4Pack->TxFlag set\n");
  NetDebugPrint(kStatusTrace, token.Status);
  return token.Status;
}

Result<Bytes> DnsContext::Receive() {
  NetDebugPrint("UDPReceive()\n");
  EFI_UDP4_COMPLETION_TOKEN token = {completion_.Arm(), EFI_NOT_READY};
  TRY(Traced(udp_->Receive(udp_.Get(), &token), "DNSReceive failed: %r\n"));
  TRY(Await(token, "Udp4pack->ReceiveToken.Status = %r\n"));
  NetDebugPrint("UDP DEBUG: Rx Flag is set\n");
  TRY(Traced(token.Status, "Fail x\n"));
  const EFI_UDP4_RECEIVE_DATA& data = *token.Packet.RxData;
  Bytes datagram;
  for (const EFI_FRAGMENT_DATA& fragment : std::span(data.FragmentTable, data.FragmentCount)) {
    Append(datagram, ViewOf(fragment.FragmentBuffer, fragment.FragmentLength));
  }
  uefi::BootServices().SignalEvent(data.RecycleSignal);
  return datagram;
}

// Afterwards the driver no longer holds the token, whatever the outcome.
EFI_STATUS DnsContext::Await(EFI_UDP4_COMPLETION_TOKEN& token, std::string_view status_trace) {
  const EFI_STATUS waited = completion_.Await(*udp_, kAnswerLimit);
  NetDebugPrint(status_trace, token.Status);
  if (Failed(waited)) udp_->Cancel(udp_.Get(), &token);
  return waited;
}

}  // namespace vorq::net
