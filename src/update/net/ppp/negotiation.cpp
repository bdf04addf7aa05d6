#include "update/net/ppp/negotiation.h"

#include <algorithm>

#include "update/net/trace.h"

namespace vorq::net {

using enum ControlCode;
using enum PppState;

void Negotiation::SendConfigureRequest() {
  const Bytes options = NextRequest();
  request_options_size_ = options.size();
  link_.Send(protocol_, ConfigureRequest, link_.NextIdentifier(), options);
}

// Its frame is as long as that of a Configure-Request.
void Negotiation::SendTerminateRequest() {
  NetDebugPrint("PPP LCP Send Terminate Req\n");
  link_.Send(protocol_, TerminateRequest, link_.NextIdentifier(), {}, request_options_size_);
}

void Negotiation::Reply(const ControlPacket& to, ControlCode code, ByteView data) const {
  link_.Send(protocol_, code, to.identifier(), data);
}

void Negotiation::RequestAgain() {
  SendConfigureRequest();
  if (state_ != AckSent) state_ = ReqSent;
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
  const Result<PppOptions> options = ParseOptions(packet.data());
  const auto valid = [this](const PppOption& option) { return HasValidLength(option); };
  if (!options || !std::ranges::all_of(*options, valid)) return;

  if (packet.code() == ConfigureReject) return OnConfigureReject(packet, *options);
  if (IsTerminating()) return;
  if (packet.code() == ConfigureRequest) return OnConfigureRequest(packet, *options);
  if (packet.code() == ConfigureAck) return OnConfigureAck();
  const bool request_is_due = CheckNak(packet, *options);
  TraceStep("NCP_Configure_Nak_Check", request_is_due);
  if (request_is_due) RequestAgain();
}

void Negotiation::OnConfigureRequest(const ControlPacket& packet, const PppOptions& options) {
  if (state_ == Opened) RequestAgain();
  const Objections objections = CheckRequest(options);
  const bool acceptable = objections.naked.empty() && objections.rejected.empty();
  TraceStep("PPP_LCP_Configure_Request", acceptable);
  if (acceptable) {
    NetDebugPrint("LCP Send ACK Message\n");
    Reply(packet, ConfigureAck, packet.data());
    state_ = state_ == AckRcvd ? Opened : AckSent;
    return;
  }
  if (objections.naked.empty()) {
    Reply(packet, ConfigureReject, objections.rejected);
  } else {
    NetDebugPrint("LCP Send NACK Message\n");
    Reply(packet, ConfigureNak, objections.naked);
  }
  if (state_ == AckSent) state_ = ReqSent;
}

void Negotiation::OnConfigureAck() {
  if (state_ == ReqSent) {
    state_ = AckRcvd;
  } else if (state_ == AckSent) {
    state_ = Opened;
  } else {
    RequestAgain();
  }
}

void Negotiation::OnTerminateRequest(const ControlPacket& packet) {
  Reply(packet, TerminateAck, packet.data());
  TraceStep("LCP_Send_Terminate_Ack", true);
  if (state_ == Stopping) {
    Finish(Starting);
  } else if (state_ == Opened) {
    state_ = Stopping;
  } else if (state_ != Closing) {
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
