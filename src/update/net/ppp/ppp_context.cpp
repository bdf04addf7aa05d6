#include "update/net/ppp/ppp_context.h"

#include "base/byte_reader.h"
#include "update/net/trace.h"

namespace vorq::net {
namespace {

constexpr uint8_t kCompressedIpProtocol = 0x21;
constexpr std::string_view kOutputTrace = "Check PPP Output\n";

bool IsKnown(PppProtocol protocol) {
  switch (protocol) {
    case PppProtocol::Ip:
    case PppProtocol::Ipcp:
    case PppProtocol::Lcp:
    case PppProtocol::Pap:
    case PppProtocol::Chap: return true;
  }
  return false;
}

void TraceLcpState(PppState state, ControlCode code) {
  switch (state) {
    case PppState::Closing: return NetDebugPrint("LCP Closing State\n");
    case PppState::Stopping: return NetDebugPrint("LCP Stopping State\n");
    case PppState::ReqSent: return NetDebugPrint("LCP Req Sent State\n");
    case PppState::AckRcvd: return NetDebugPrint("LCP Ack Rcvd State\n");
    case PppState::AckSent: return NetDebugPrint("LCP Ack Sent State\n");
    case PppState::Opened:
      NetDebugPrint("LCP Open State\n");
      return NetDebugPrint("received LCP code is %d\n", code);
    default: return;
  }
}

std::string_view IpcpStepOf(ControlCode code) {
  switch (code) {
    case ControlCode::ConfigureRequest: return "before NCP_Configure_Req_Check";
    case ControlCode::ConfigureNak: return "before NCP_Configure_Nak_Check";
    case ControlCode::ConfigureReject: return "before NCP_IP_Configure_Reject_Check";
    case ControlCode::TerminateRequest: return "before LCP_Send_Terminate_Ack";
    case ControlCode::TerminateAck: return "PPP_LCP_Terminate_Ack";
    default: return "before LCP_Send_Code_Reject";
  }
}

void TraceIpcpState(PppState state, ControlCode code) {
  if (state == PppState::ReqSent) NetDebugPrint("NCP_IP_Req_Sent_State\n");
  if (state != PppState::AckSent) return;
  NetDebugPrint("NCP_IP_Ack_Sent_State\n");
  NetDebugPrint("NCP_IP_Ack_Sent_State before switch\n");
  if (code != ControlCode::ConfigureAck)
    NetDebugPrint("PPP_LCP_Configure_Request %a\n", IpcpStepOf(code));
}

}  // namespace

std::string_view LoginText(std::span<const char> field) {
  return AsciiFromBytes(ElementBytes(field.first(PppoeConfig::kLongestLogin)));
}

PppContext::PppContext(PppLink link, const PppoeConfig& config)
    : link_(std::move(link)),
      lcp_(link_),
      authentication_(link_, LoginText(config.Login_Name), LoginText(config.Login_Password)),
      ipcp_(link_, lcp_, config.WantedAddresses[1], config.WantedAddresses[2]) {
  NetDebugPrint("PPP Environment Init\n");
}

void PppContext::Start() {
  if (phase_ != PppPhase::NotStarted) return;
  NetDebugPrint("!!PPP LCP Configure Request!!\n");
  phase_ = PppPhase::Lcp;
  NetDebugPrint(kOutputTrace);
  lcp_.Open();
  Advance();
}

void PppContext::Interpret(ByteView payload) {
  ByteReader reader(payload);
  const Result<uint16_t> field = reader.BigEndianU16();
  if (!field || payload.front() == kCompressedIpProtocol) return;
  const auto protocol = static_cast<PppProtocol>(*field);
  // Whatever that protocol carries, the peer must hear that it goes nowhere.
  if (!IsKnown(protocol)) return lcp_.SendProtocolReject(payload);
  if (const Result<ControlPacket> packet = ControlPacket::Parse(reader.Rest())) {
    Dispatch(protocol, *packet);
    Advance();
  }
}

void PppContext::Dispatch(PppProtocol protocol, const ControlPacket& packet) {
  switch (protocol) {
    case PppProtocol::Ip:  // That is for the platform's IP stack.
      return;
    case PppProtocol::Lcp:
      NetDebugPrint("LCPCurrentState = %x\n", lcp_.state());
      NetDebugPrint("PPP_LCP_Interpret\n");
      TraceLcpState(lcp_.state(), packet.code());
      return lcp_.Interpret(packet);
    case PppProtocol::Ipcp:
      NetDebugPrint("PPP NCP IP Interpret\n");
      TraceIpcpState(ipcp_.state(), packet.code());
      return ipcp_.Interpret(packet);
    case PppProtocol::Pap: return TakeVerdict(PppPhase::Pap, Authentication::InterpretPap(packet));
    case PppProtocol::Chap:
      if (lcp_.state() != PppState::Opened || phase_ == PppPhase::Ended) return;
      return TakeVerdict(PppPhase::Chap, authentication_.InterpretChap(packet));
  }
}

void PppContext::Advance() {
  if (phase_ == PppPhase::Lcp && lcp_.state() == PppState::Opened) {
    NetDebugPrint("Set LCPCurrentState to OPEND\n");
    StartAuthentication();
  } else if (phase_ == PppPhase::AwaitingPeersIpcp &&
             (ipcp_.state() == PppState::AckSent || ipcp_.state() == PppState::Opened)) {
    StartIpcp(PppState::AckSent);
  } else if (phase_ == PppPhase::Ipcp && ipcp_.state() == PppState::Opened) {
    NetDebugPrint("IPCP Current State = OPENED\n");
    phase_ = PppPhase::Open;
  }
}

void PppContext::StartAuthentication() {
  switch (lcp_.negotiated_auth()) {
    case NegotiatedAuth::None: return StartIpcp(PppState::ReqSent);
    case NegotiatedAuth::Chap:
      NetDebugPrint("!!PPP CHAP Configure Request!!\n");
      phase_ = PppPhase::Chap;
      phase_timer_.Initialize(kMaxConfigure);
      return phase_timer_.Start();
    case NegotiatedAuth::Pap:
      NetDebugPrint("!!PPP PAP Configure Request!!\n");
      phase_ = PppPhase::Pap;
      phase_timer_.Initialize(kMaxConfigure);
      NetDebugPrint(kOutputTrace);
      return SendPapRequest();
  }
}

void PppContext::SendPapRequest() {
  authentication_.SendPapRequest();
  phase_timer_.Start();
}

void PppContext::TakeVerdict(PppPhase phase, Verdict verdict) {
  if (phase != phase_ || verdict == Verdict::None) return;
  if (verdict == Verdict::Refused) return GiveUp();
  NetDebugPrint("Authentication Success\n");
  ipcp_.SetState(phase == PppPhase::Pap ? PppState::ReqSent : PppState::AckRcvd);
  if (phase == PppPhase::Pap) {
    NetDebugPrint("IPCP CurrentState set to REQ_SENT\n");
    authentication_.Forget();
  }
  phase_ = PppPhase::AwaitingPeersIpcp;
  phase_timer_.Start();
}

void PppContext::StartIpcp(PppState state) {
  NetDebugPrint("!!PPP IPCP Configure Request!!\n");
  phase_ = PppPhase::Ipcp;
  phase_timer_.Stop();
  ipcp_.SetState(state);
  NetDebugPrint(kOutputTrace);
  ipcp_.Open();
}

// The peer that authenticates us resends its Challenge itself. A peer that makes no IPCP request of
// its own gets ours first.
void PppContext::Tick() {
  if (phase_ == PppPhase::Ended) return;
  lcp_.Tick();
  // The other protocols wait for the link.
  if (lcp_.state() != PppState::Opened) return;
  ipcp_.Tick();
  const RestartTimer::Due due = phase_timer_.Tick();
  if (due == RestartTimer::Due::Nothing) return;
  if (phase_ == PppPhase::AwaitingPeersIpcp) return StartIpcp(PppState::ReqSent);
  if (due == RestartTimer::Due::GiveUp) return GiveUp();
  if (phase_ == PppPhase::Pap) return SendPapRequest();
  phase_timer_.Start();
}

void PppContext::CheckLink() {
  if (ipcp_.IsDown()) return Fail(PppoeFailCode::Ipcp);
  if (lcp_.IsDown()) Fail(PppoeFailCode::Lcp);
}

void PppContext::GiveUp() {
  if (phase_ == PppPhase::Pap) return Fail(PppoeFailCode::Pap);
  if (phase_ == PppPhase::Chap) return Fail(PppoeFailCode::Chap);
  Fail(phase_ <= PppPhase::Lcp ? PppoeFailCode::Lcp : PppoeFailCode::Ipcp);
}

void PppContext::Fail(PppoeFailCode code) {
  if (phase_ == PppPhase::Ended) return;
  End();
  fail_code_ = code;
}

void PppContext::End() {
  phase_ = PppPhase::Ended;
  phase_timer_.Stop();
  authentication_.Forget();
}

}  // namespace vorq::net
