// One PPP session: LCP, then the authentication that the peer asks for, then IPCP.
#pragma once

#include "contracts/network_update.h"
#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

namespace vorq::net {

enum class PppoeFailCode { Discovery = 1, Lcp, Pap, Chap, Ipcp };

enum class PppPhase {
  NotStarted,
  Lcp,
  Pap,
  Chap,
  // After an authentication, the peer makes the first IPCP request.
  AwaitingPeersIpcp,
  Ipcp,
  Open,
  // Failed, or stopped.
  Ended,
};

// It has no clock: its owner calls Tick and CheckLink twice a second, and GiveUp when the session
// takes too long. Each phase opens whichever side speaks first: what goes unanswered goes out again
// every three seconds, ten times in all, and then the phase fails.
class PppContext : Pinned {
 public:
  PppContext(PppLink link, const PppoeConfig& config);

  // From here on the peer's LCP packets are answered.
  void LinkStart() { lcp_.SetState(PppState::ReqSent); }
  // Sends our first request. The later phases follow from what the peer sends.
  void Start();
  // Takes a protocol field and its packet.
  void Interpret(ByteView payload);

  void Tick();
  // Fails the session when LCP or IPCP is down.
  void CheckLink();
  void GiveUp();
  // The session has ended: nothing more is answered, and the login is forgotten.
  void End();

  PppPhase phase() const { return phase_; }
  std::optional<PppoeFailCode> fail_code() const { return fail_code_; }
  const LcpService& lcp() const { return lcp_; }
  const IpcpService& ipcp() const { return ipcp_; }

 private:
  void Dispatch(PppProtocol protocol, const ControlPacket& packet);
  void Advance();
  void StartAuthentication();
  void SendPapRequest();
  void TakeVerdict(PppPhase phase, Verdict verdict);
  void StartIpcp(PppState state);
  void Fail(PppoeFailCode code);

  PppLink link_;
  LcpService lcp_;
  Authentication authentication_;
  IpcpService ipcp_;
  // Of the authentication, and of the wait for the peer's first IPCP request.
  RestartTimer phase_timer_;
  PppPhase phase_ = PppPhase::NotStarted;
  std::optional<PppoeFailCode> fail_code_;
};

// The text in a field of a PppoeConfig.
std::string_view LoginText(std::span<const char> field);

}  // namespace vorq::net
