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
  EFI_STATUS Transmit(MutableByteView bytes);
  // How many bytes came, at least one. EFI_CONNECTION_FIN when the peer has closed.
  Result<size_t> Receive(MutableByteView into);
  EFI_STATUS Disconnect();

 private:
  EFI_STATUS Configure(const IpConfig& local, const Ipv4Address& remote, uint16_t port);
  EFI_STATUS Finish(const EFI_TCP4_COMPLETION_TOKEN& token);

  Completion completion_;
  ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};

}  // namespace vorq::net
