#include "update/net/ppp/negotiation.h"

#include <algorithm>

#include "update/net/trace.h"

namespace vorq::net {

using enum ControlCode;
using enum PppState;

void Negotiation::Objections::Nak(const PppOption& option, ByteView suggestion) {
  Append(naked, suggestion);
  Append(refused, option.whole);
}

void Negotiation::Objections::Reject(const PppOption& option) {
  Append(rejected, option.whole);
  Append(refused, option.whole);
}

void Negotiation::Open() {
  restart_.Initialize(kMaxConfigure);
  naks_left_ = kMaxFailure;
  SendConfigureRequest();
}

void Negotiation::SendConfigureRequest() {
  const Bytes options = NextRequest();
  request_options_size_ = options.size();
  request_identifier_ = link_.NextIdentifier();
  link_.Send(protocol_, ConfigureRequest, *request_identifier_, options);
  restart_.Start();
}

// Its frame is as long as that of a Configure-Request.
void Negotiation::SendTerminateRequest() {
  NetDebugPrint("PPP LCP Send Terminate Req\n");
  link_.Send(protocol_, TerminateRequest, link_.NextIdentifier(), {}, request_options_size_);
  restart_.Start();
}

void Negotiation::Tick() {
  if (state_ < Closing || state_ == Opened) return;
  switch (restart_.Tick()) {
    case RestartTimer::Due::Nothing: return;
    case RestartTimer::Due::Resend:
      if (IsTerminating()) return SendTerminateRequest();
      return RequestAgain();
    case RestartTimer::Due::GiveUp: return FinishTermination();
  }
}

void Negotiation::Reply(const ControlPacket& to, ControlCode code, ByteView data) const {
  link_.Send(protocol_, code, to.identifier(), data);
}

void Negotiation::RequestAgain() {
  SendConfigureRequest();
  if (state_ != AckSent) state_ = ReqSent;
}

void Negotiation::RequestAfterRefusal() {
  restart_.Initialize(kMaxConfigure);
  RequestAgain();
}

void Negotiation::Terminate() {
  restart_.Initialize(kMaxTerminate);
  SendTerminateRequest();
  state_ = Stopping;
}

void Negotiation::FinishTermination() { Finish(state_ == Closing ? Closed : Stopped); }

void Negotiation::TraceStep(std::string_view step, bool succeeded) const {
  if (protocol_ != PppProtocol::Ipcp || state_ != AckSent) return;
  NetDebugPrint("%a Status = %x\n", step, succeeded ? EFI_SUCCESS : EFI_UNSUPPORTED);
}

void Negotiation::Interpret(const ControlPacket& packet) {
  if (state_ == Initial || IsDown()) return;
  switch (packet.code()) {
    case ConfigureRequest:
    case ConfigureAck:
    case ConfigureNak:
    case ConfigureReject: return OnConfigurePacket(packet);
    case TerminateRequest: return OnTerminateRequest(packet);
    case TerminateAck: return OnTerminateAck();
    default:
      if (!OnOtherCode(packet)) Reply(packet, CodeReject, packet.whole());
  }
}

void Negotiation::OnConfigurePacket(const ControlPacket& packet) {
  // An answer to a request that has been sent again since.
  if (packet.code() != ConfigureRequest && packet.identifier() != request_identifier_) return;
  const Result<PppOptions> options = ParseOptions(packet.data());
  const auto valid = [this](const PppOption& option) { return HasValidLength(option); };
  if (!options || !std::ranges::all_of(*options, valid)) return;

  if (packet.code() == ConfigureReject) return OnConfigureReject(packet, *options);
  if (IsTerminating()) return;
  if (packet.code() == ConfigureRequest) return OnConfigureRequest(packet, *options);
  if (packet.code() == ConfigureAck) return OnConfigureAck();
  const bool request_is_due = CheckNak(packet, *options);
  TraceStep("NCP_Configure_Nak_Check", request_is_due);
  if (request_is_due) RequestAfterRefusal();
}

// Naks that do not bring the peer round give way to a Reject of what they named.
void Negotiation::OnConfigureRequest(const ControlPacket& packet, const PppOptions& options) {
  if (state_ == Opened) RequestAgain();
  const Objections objections = CheckRequest(options);
  const bool acceptable = objections.naked.empty() && objections.rejected.empty();
  TraceStep("PPP_LCP_Configure_Request", acceptable);
  if (acceptable) {
    NetDebugPrint("LCP Send ACK Message\n");
    Reply(packet, ConfigureAck, packet.data());
    naks_left_ = kMaxFailure;
    state_ = state_ == AckRcvd ? Opened : AckSent;
    return;
  }
  if (!objections.naked.empty() && naks_left_ > 0) {
    NetDebugPrint("LCP Send NACK Message\n");
    Reply(packet, ConfigureNak, objections.naked);
    --naks_left_;
  } else {
    Reply(packet, ConfigureReject,
          objections.naked.empty() ? objections.rejected : objections.refused);
  }
  if (state_ == AckSent) state_ = ReqSent;
}

void Negotiation::OnConfigureAck() {
  if (state_ != ReqSent && state_ != AckSent) return RequestAgain();
  restart_.Initialize(kMaxConfigure);
  state_ = state_ == ReqSent ? AckRcvd : Opened;
}

// The peer gets a restart period to see our Ack before the link counts as down.
void Negotiation::OnTerminateRequest(const ControlPacket& packet) {
  Reply(packet, TerminateAck, packet.data());
  TraceStep("LCP_Send_Terminate_Ack", true);
  if (state_ == Opened) {
    state_ = Stopping;
    restart_.Zero();
  } else if (!IsTerminating()) {
    state_ = ReqSent;
  }
}

void Negotiation::OnTerminateAck() {
  if (IsTerminating()) {
    FinishTermination();
  } else if (state_ == Opened) {
    RequestAgain();
  } else if (state_ == AckRcvd) {
    state_ = ReqSent;
  }
}

}  // namespace vorq::net
