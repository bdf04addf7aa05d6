// A client's connection, through the firmware's TCP driver. Each call returns when it is done.
#pragma once

#include "update/net/service_child.h"
#include "update/net/wait.h"

namespace vorq::net {

// A peer that stays silent for thirty seconds gives EFI_TIMEOUT, and the connection is dropped.
class TcpConnection : Pinned {
 public:
  EFI_STATUS Connect(EFI_HANDLE card, const IpConfig& local, const Ipv4Address& remote,
                     uint16_t port);
  // Drops the connection, and opens a new one to the same peer.
  EFI_STATUS Reconnect();
  EFI_STATUS Transmit(MutableByteView bytes);
  // How many bytes came, at least one. EFI_CONNECTION_FIN when the peer has closed. When `stop`
  // says so during the wait, the receive ends as a silent one does.
  Result<size_t> Receive(MutableByteView into, const std::function<bool()>& stop = {});
  EFI_STATUS Disconnect();

 private:
  struct Peer {
    EFI_HANDLE card;
    IpConfig local;
    Ipv4Address remote;
    uint16_t port;
  };

  EFI_STATUS Configure(const IpConfig& local, const Ipv4Address& remote, uint16_t port);
  EFI_STATUS Finish(const EFI_TCP4_COMPLETION_TOKEN& token, const std::function<bool()>& stop = {});
  void Drop();

  std::optional<Peer> peer_;
  Completion completion_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};

}  // namespace vorq::net
