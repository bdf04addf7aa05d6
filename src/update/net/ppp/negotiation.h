// The option negotiation that LCP and IPCP have in common.
#pragma once

#include "base/scope.h"
#include "update/net/ppp/ppp_packet.h"

namespace vorq::net {

enum class PppState {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened,
};

// The automaton of RFC 1661 without its restart timer: a request goes out when its owner says so,
// or in answer to the peer. Replies are taken whatever their identifier.
class Negotiation : Pinned {
 public:
  virtual ~Negotiation() = default;

  PppState state() const { return state_; }
  void SetState(PppState state) { state_ = state; }
  // Whether it has come to rest without being open.
  bool IsDown() const { return state_ >= PppState::Starting && state_ <= PppState::Stopped; }

  void SendConfigureRequest();
  void SendTerminateRequest();

  // Ignores the packet while down or not yet started, and when an option is malformed.
  void Interpret(const ControlPacket& packet);

 protected:
  // The options of a request that cannot be acknowledged.
  struct Objections {
    Bytes naked;
    Bytes rejected;
  };

  Negotiation(PppLink& link, PppProtocol protocol) : link_(link), protocol_(protocol) {}

  virtual bool HasValidLength(const PppOption& option) const = 0;
  // The options of a new request.
  virtual Bytes NextRequest() = 0;
  virtual Objections CheckRequest(const PppOptions& options) = 0;
  // Whether a new request is due.
  virtual bool CheckNak(const ControlPacket& packet, const PppOptions& options) = 0;
  virtual void OnConfigureReject(const ControlPacket& packet, const PppOptions& options) = 0;
  // Gets the codes from Code-Reject on. False has the packet answered with a Code-Reject.
  virtual bool OnOtherCode(const ControlPacket& packet) = 0;
  // The end of a termination, in one of the states that are down.
  virtual void Finish(PppState state) { SetState(state); }

  PppLink& link() const { return link_; }
  bool IsTerminating() const { return state_ == PppState::Closing || state_ == PppState::Stopping; }
  void Reply(const ControlPacket& to, ControlCode code, ByteView data) const;
  // Sends a new request, which takes back an acknowledgement of the last one.
  void RequestAgain();
  void FinishTermination();
  // Only IPCP traces how a step went, and only after it has sent an acknowledgement.
  void TraceStep(std::string_view step, bool succeeded) const;

 private:
  void OnConfigurePacket(const ControlPacket& packet);
  void OnConfigureRequest(const ControlPacket& packet, const PppOptions& options);
  void OnConfigureAck();
  void OnTerminateRequest(const ControlPacket& packet);
  void OnTerminateAck();

  PppLink& link_;
  PppProtocol protocol_;
  PppState state_ = PppState::Initial;
  size_t request_options_size_ = 0;
};

}  // namespace vorq::net
