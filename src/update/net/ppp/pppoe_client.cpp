#include "update/net/ppp/pppoe_client.h"

#include "update/net/ppp/restart_timer.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

using enum PppoeDiscoveryState;

// A PADI or PADR waits this long for its answer before it goes out again, and each time it goes out
// again twice as long as before (RFC 2516); after the last it waits once more, and gives up.
constexpr int kFirstWaitTicks = kTicksPerSecond;
constexpr int kMostRetries = 2;

// Keeps the first value that is not empty. False when a later one differs from it.
bool KeepOrMatch(Bytes& kept, ByteView value) {
  if (kept.empty()) kept = ToVector(value);
  return SameBytes(kept, value);
}

}  // namespace

PppoeClient::PppoeClient(FramePort& port, const MacAddress& own_address, const PppoeConfig& config,
                         std::function<uint32_t()> random)
    : port_(port),
      address_{.own = own_address},
      ppp_(PppLink(
               [this](ByteView packet) {
                 Send(address_.server, PppoeCode::SessionData, address_.session_id, packet);
               },
               std::move(random)),
           config) {}

std::optional<PppoeFailCode> PppoeClient::FailCode() const {
  return discovery_failed_ ? PppoeFailCode::Discovery : ppp_.fail_code();
}

void PppoeClient::Send(const MacAddress& destination, PppoeCode code, uint16_t session_id,
                       ByteView payload) {
  const auto type = code == PppoeCode::SessionData ? EtherType::Session : EtherType::Discovery;
  const PppoeFrame frame = {destination, address_.own, type, code, session_id, payload};
  frame.Trace("PPPOE_Send_Frame");
  port_.Send(frame.Serialize());
}

// A PADI or a PADR, by the state. Both ask for any service, which is what an empty Service-Name
// means: the user dials the provider's concentrator, whatever it calls its service.
void PppoeClient::SendRequest() {
  const bool is_padi = state_ == PadiSent;
  NetDebugPrint(is_padi ? "PPPOE PADI\n" : "PPPOE PADR\n");
  Bytes tags;
  AppendTag(tags, TagType::ServiceName, {});
  AppendTag(tags, TagType::HostUniq, BytesOf(host_uniq_));
  if (is_padi) return Send(kBroadcastAddress, PppoeCode::Padi, 0, tags);
  if (!ac_cookie_.empty()) AppendTag(tags, TagType::AcCookie, ac_cookie_);
  Send(address_.server, PppoeCode::Padr, 0, tags);
}

void PppoeClient::SendPadt() {
  NetDebugPrint("PPPOE PADT\n");
  Send(address_.server, PppoeCode::Padt, address_.session_id, {});
}

// Every request of one discovery carries the same Host-Uniq, so an answer to one that has been sent
// again since still counts.
void PppoeClient::StartDiscovery() {
  ++host_uniq_;
  discovery_failed_ = false;
  StartStage(PadiSent);
}

// Sent between two ticks, the first request waits one tick more, so that it waits its whole time.
void PppoeClient::StartStage(PppoeDiscoveryState state) {
  state_ = state;
  retry_count_ = 0;
  wait_ticks_ = kFirstWaitTicks;
  ticks_left_ = wait_ticks_ + 1;
  SendRequest();
}

void PppoeClient::OnTimer() {
  if (state_ == PadiSent) return Retry("PADI");
  if (state_ == PadrSent) return Retry("PADR");
  if (state_ == Session) {
    ppp_.Tick();
    return ppp_.CheckLink();
  }
  NetDebugPrint("PPPOE Debug Message:strange state %d\n", state_);
}

void PppoeClient::Retry(std::string_view request) {
  NetDebugPrint("PPPOE Debug Message:Timing State %a\n", request);
  if (--ticks_left_ > 0) return;
  if (retry_count_ == kMostRetries) {
    NetDebugPrint("PPPOE Debug Message:%a retries exceeded\n", request);
    return FailDiscovery();
  }
  NetDebugPrint("PPPOE Debug Message:sending %a\n", request);
  ++retry_count_;
  wait_ticks_ *= 2;
  ticks_left_ = wait_ticks_;
  SendRequest();
}

void PppoeClient::FailDiscovery() {
  discovery_failed_ = true;
  Terminate();
}

void PppoeClient::Terminate() {
  NetDebugPrint("PPPOETerminate\n");
  if (state_ == Idle) return NetDebugPrint("PPPOE Current State is IDLE\n");
  if (state_ == Session) SendPadt();
  state_ = Idle;
  NetDebugPrint("PPPOEState set to IDLE\n");
  ac_name_ = ac_cookie_ = {};
}

void PppoeClient::OnFrame(ByteView bytes) {
  const Result<PppoeFrame> frame = Traced(PppoeFrame::Parse(bytes), "Packet is Invalid\n");
  if (!frame) return;
  frame->Trace("Receive_PPPOE_Frame");
  const std::string refusal =
      frame->ether_type == EtherType::Discovery ? ReceiveDiscovery(*frame) : ReceiveSession(*frame);
  ReportTraceLine(refusal);
}

std::string PppoeClient::StateError() const { return TraceLine("State Error: %d\n", state_); }

std::string PppoeClient::ReceiveDiscovery(const PppoeFrame& frame) {
  NetDebugPrint("Receive Discovery Session\n");
  const Result<DiscoveryTags> tags = DiscoveryTags::Parse(frame.payload);
  if (!tags) return "Tags is Invalid\n";
  switch (frame.code) {
    case PppoeCode::Pado: return ReceivePado(frame, *tags);
    case PppoeCode::Pads: return ReceivePads(frame, *tags);
    case PppoeCode::Padt: return ReceivePadt(frame);
    default: return TraceLine("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
  }
}

std::string PppoeClient::ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags) {
  if (frame.session_id != 0) return "PADO with nonzero session id\n";
  if (frame.destination == kBroadcastAddress) return "PADO Destion is broadcast address\n";
  if (state_ != PadiSent) return StateError();
  NetDebugPrint("PPPOE Receive PADO\n");
  if (!tags.host_uniq) return "HaveHostUniq = 0\n";
  if (!tags.ac_name) return "ACName == NULL\n";
  if (!tags.error_name.empty()) return "ERROR Type\n";
  if (tags.host_uniq != host_uniq_) {
    return TraceLine("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", *tags.host_uniq,
                     host_uniq_);
  }
  if (tags.service_names.empty()) return "CheckPassFlag = 0\n";
  if (!KeepOrMatch(ac_name_, *tags.ac_name)) {
    NetDebugPrint("ConfigData->ACName is %a\n", AsciiFromBytes(ac_name_));
    NetDebugPrint("Received ACName is %a\n", AsciiFromBytes(*tags.ac_name));
    return "AC Name different with earlier record\n";
  }
  if (!KeepOrMatch(ac_cookie_, tags.ac_cookie)) return "AC Cookie different with earlier record\n";

  address_.server = frame.source;
  StartStage(PadrSent);
  return {};
}

std::string PppoeClient::ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags) {
  if (frame.destination == kBroadcastAddress) return "PADO Destion is broadcast address\n";
  if (state_ != PadrSent) return StateError();
  NetDebugPrint("PPPOE Receive PADS\n");
  if (!tags.host_uniq || tags.service_names.empty()) return {};
  for (const ByteView name : tags.service_names) {
    NetDebugPrint("ServiceName = %a\n", AsciiFromBytes(name));
  }
  if (tags.service_names.size() > 1) NetDebugPrint("more than one service name received\n");
  if (tags.host_uniq != host_uniq_) return TraceLine("wrong Host-Uniq: 0x%x\n", *tags.host_uniq);
  if (!tags.error_name.empty()) return TraceLine("ErrorType: %a\n", tags.error_name);

  address_.session_id = frame.session_id;
  state_ = Session;
  Traced(port_.Listen(EtherType::Session), "Mnp Configuration Data Fail = %r\n");
  ppp_.LinkStart();
  return {};
}

std::string PppoeClient::ReceivePadt(const PppoeFrame& frame) {
  if (frame.destination == kBroadcastAddress) return "PADT Destion is broadcast address\n";
  if (frame.session_id == 0) return "PADT with 0 session id\n";
  if (state_ != Session) return StateError();
  NetDebugPrint("PPPOEReceivePADT");
  if (frame.session_id == address_.session_id) {
    state_ = PadtReceived;
    discovery_failed_ = true;
  }
  return {};
}

std::string PppoeClient::ReceiveSession(const PppoeFrame& frame) {
  NetDebugPrint("Receive Session Phase\n");
  if (frame.code != PppoeCode::SessionData) return "Session stage packet with non-0 code\n";
  if (frame.session_id != address_.session_id) return "Session id is no match\n";
  if (frame.source != address_.server) return "Packet not from expected server\n";
  if (frame.destination != address_.own) return "Packet is not directly for us\n";
  ppp_.Interpret(frame.payload);
  return {};
}

}  // namespace vorq::net
