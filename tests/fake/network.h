// A network card with the firmware's drivers on it. The test plays the other end.
#pragma once

#include <deque>
#include <functional>
#include <list>

#include "base/scope.h"
#include "fake/clock.h"
#include "fake/service.h"
#include "uefi/abi/ip4.h"

namespace vorq::fake {

// Nothing arrives until a driver is polled. It allows one child of each protocol at a time, and
// fails the test when a child or a received buffer is still held at the end.
class NetworkCard : Pinned {
 public:
  static constexpr std::array<uint8_t, 6> kMacAddress = {2, 0, 0, 0, 0, 1};

  NetworkCard();
  ~NetworkCard();

  EFI_HANDLE handle() const { return handle_; }
  size_t children() const;

  enum class DhcpServer { Answers, Refuses, Silent };
  DhcpServer dhcp_server = DhcpServer::Answers;
  // Counts requests for a lease. A lease lasts until the client is stopped, and a new child finds
  // it bound.
  size_t dhcp_starts = 0;
  EFI_DHCP4_MODE_DATA lease = {.ClientAddress = {10, 0, 0, 50},
                               .RouterAddress = {10, 0, 0, 1},
                               .SubnetMask = {255, 255, 255, 0}};
  Bytes dhcp_option;

  // Gives the answer to a datagram, if there is to be one.
  std::function<std::optional<Bytes>(ByteView)> on_datagram;
  std::vector<EFI_UDP4_CONFIG_DATA> udp_configs;

  // Gives the bytes that the server sends in return.
  std::function<std::string(const std::string& request)> on_request;
  size_t segment_size = 1460;
  // The time between two segments of a response.
  Microseconds segment_gap = 0;
  // Closes each connection after its first response. A request on a closed connection goes
  // nowhere, and a receive on it finds the end.
  bool server_closes = false;
  size_t connections = 0;
  EFI_TCP4_ACCESS_POINT tcp_access_point = {};
  EFI_TCP4_OPTION tcp_option = {};
  // Refuses a configuration that asks for window scaling, as a driver without it may.
  bool tcp_refuses_window_scaling = false;
  std::vector<EFI_IPv4_ADDRESS> gateways;

  std::function<void(ByteView)> on_frame;
  std::deque<Bytes> incoming_frames;
  // Each joins the incoming frames once the clock has reached its time.
  std::deque<std::pair<Microseconds, Bytes>> delayed_frames;
  // The next frame receive completes with it, once.
  EFI_STATUS frame_receive_error = EFI_SUCCESS;

 private:
  struct Binding : EFI_SERVICE_BINDING_PROTOCOL {
    EFI_GUID guid;
    void* interface;
    std::function<void()> reset;
    EFI_HANDLE child = nullptr;
  };

  template <typename Protocol>
  void Offer(Protocol& protocol, std::function<void()> reset);
  void OfferDhcp();
  void OfferUdp();
  void OfferTcp();
  void OfferMnp();
  EFI_STATUS PollUdp();
  EFI_STATUS PollTcp();
  EFI_STATUS PollMnp();
  EFI_EVENT Lend(Bytes bytes);

  EFI_HANDLE handle_ = nullptr;
  std::list<Binding> bindings_;
  std::optional<Bytes> lent_;
  EFI_EVENT recycle_ = nullptr;

  EFI_IP4_PROTOCOL ip_;
  Bound<EFI_DHCP4_PROTOCOL, NetworkCard> dhcp_{this};

  Bound<EFI_UDP4_PROTOCOL, NetworkCard> udp_{this};
  std::optional<Bytes> datagram_;
  EFI_UDP4_COMPLETION_TOKEN* udp_receive_ = nullptr;
  EFI_UDP4_RECEIVE_DATA udp_data_ = {};

  Bound<EFI_TCP4_PROTOCOL, NetworkCard> tcp_{this};
  std::string stream_;
  size_t stream_position_ = 0;
  Microseconds next_segment_at_ = 0;
  bool closed_ = false;
  EFI_TCP4_IO_TOKEN* tcp_receive_ = nullptr;

  Bound<EFI_MANAGED_NETWORK_PROTOCOL, NetworkCard> mnp_{this};
  uint16_t ether_type_ = 0;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* mnp_receive_ = nullptr;
  EFI_MANAGED_NETWORK_RECEIVE_DATA mnp_data_ = {};
};

}  // namespace vorq::fake
