// The option negotiation that LCP and IPCP have in common.
#pragma once

#include <optional>

#include "base/scope.h"
#include "update/net/ppp/ppp_packet.h"
#include "update/net/ppp/restart_timer.h"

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

// The automaton of RFC 1661. A request that goes unanswered goes out again, so the negotiation
// opens whichever side speaks first, and one that stays unanswered ends in Stopped. An Ack, Nak or
// Reject counts only when it carries the identifier of our last request.
class Negotiation : Pinned {
 public:
  virtual ~Negotiation() = default;

  PppState state() const { return state_; }
  void SetState(PppState state) { state_ = state; }
  // Whether it has come to rest without being open.
  bool IsDown() const { return state_ >= PppState::Starting && state_ <= PppState::Stopped; }

  // Sends our first request, in the state that has been set.
  void Open();
  // Twice a second. Sends the last request again when it has gone unanswered for a restart
  // period, and stops when it has gone out as often as it may.
  void Tick();
  // Ignores the packet while down or not yet started, and when an option is malformed.
  void Interpret(const ControlPacket& packet);

 protected:
  // The options of a request that cannot be acknowledged.
  struct Objections {
    void Nak(const PppOption& option, ByteView suggestion);
    void Reject(const PppOption& option);

    Bytes naked;  // Our suggestions.
    Bytes rejected;
    // Every option that is naked or rejected, as the peer sent them.
    Bytes refused;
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
  // The same, when the peer has answered the last one with a Nak or a Reject.
  void RequestAfterRefusal();
  // Asks the peer to end the link, and stops once it has or the requests run out.
  void Terminate();
  void FinishTermination();
  // Only IPCP traces how a step went, and only after it has sent an acknowledgement.
  void TraceStep(std::string_view step, bool succeeded) const;

 private:
  void SendConfigureRequest();
  void SendTerminateRequest();
  void OnConfigurePacket(const ControlPacket& packet);
  void OnConfigureRequest(const ControlPacket& packet, const PppOptions& options);
  void OnConfigureAck();
  void OnTerminateRequest(const ControlPacket& packet);
  void OnTerminateAck();

  PppLink& link_;
  PppProtocol protocol_;
  PppState state_ = PppState::Initial;
  RestartTimer restart_;
  int naks_left_ = kMaxFailure;
  std::optional<uint8_t> request_identifier_;
  size_t request_options_size_ = 0;
};

}  // namespace vorq::net
