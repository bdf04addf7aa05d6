// PPPoE discovery, and the PPP session that it leads to, driven by frames and timer ticks.
#pragma once

#include "update/net/ppp/ppp_context.h"
#include "update/net/ppp/pppoe_frame.h"

namespace vorq::net {

// The network card, as PPPoE needs it.
class FramePort {
 public:
  virtual ~FramePort() = default;

  virtual void Send(WipedBytes frame) = 0;
  // Frames of any other type stop arriving.
  virtual EFI_STATUS Listen(EtherType type) = 0;
};

enum class PppoeDiscoveryState { Idle, PadiSent, PadrSent, Session, PadtReceived };

struct PppoeAddress {
  MacAddress server = {};
  MacAddress own = {};
  uint16_t session_id = 0;
};

class PppoeClient : Pinned {
 public:
  PppoeClient(FramePort& port, const MacAddress& own_address, const PppoeConfig& config,
              std::function<uint32_t()> random);

  void StartDiscovery();
  // Twice a second. A PADI or a PADR goes out three times in all, after waits of one and two
  // seconds, and discovery fails when the third has gone unanswered for four.
  void OnTimer();
  void OnFrame(ByteView bytes);
  // Tells the peer when there is a session.
  void Terminate();

  PppoeDiscoveryState state() const { return state_; }
  std::optional<PppoeFailCode> FailCode() const;
  const PppoeAddress& address() const { return address_; }
  PppContext& ppp() { return ppp_; }

 private:
  void Send(const MacAddress& destination, PppoeCode code, uint16_t session_id, ByteView payload);
  void StartStage(PppoeDiscoveryState state);
  void SendRequest();
  void SendPadt();
  void Retry(std::string_view request);
  void FailDiscovery();

  // These give the trace line that says why the frame was dropped, or nothing.
  std::string ReceiveDiscovery(const PppoeFrame& frame);
  std::string ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags);
  std::string ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags);
  std::string ReceivePadt(const PppoeFrame& frame);
  std::string ReceiveSession(const PppoeFrame& frame);
  std::string StateError() const;

  FramePort& port_;
  PppoeAddress address_;
  PppoeDiscoveryState state_ = PppoeDiscoveryState::Idle;
  bool discovery_failed_ = false;
  int retry_count_ = 0;
  int wait_ticks_ = 0;  // For the answer to the last request.
  int ticks_left_ = 0;
  uint32_t host_uniq_ = 0;
  Bytes ac_name_;
  Bytes ac_cookie_;
  PppContext ppp_;
};

}  // namespace vorq::net
