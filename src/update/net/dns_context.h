// Asks one DNS server, through the firmware's UDP driver.
#pragma once

#include "update/net/service_child.h"
#include "update/net/wait.h"

namespace vorq::net {

class DnsContext : Pinned {
 public:
  static Result<std::vector<EFI_HANDLE>> LocateDevices();

  DnsContext(const Ipv4Address& station, const Ipv4Address& subnet_mask, const Ipv4Address& server);

  EFI_STATUS Connect(EFI_HANDLE card, const Routes& routes);

  // One query, and the one datagram that comes back. Empty when that is of no use, and EFI_TIMEOUT
  // when none comes in ten seconds.
  Result<std::optional<Ipv4Address>> GetIPbyName(std::string_view host) {
    return Resolve(host, "DNS_GetIPbyName");
  }
  // The same for the server of the update index.
  Result<std::optional<Ipv4Address>> GetIdxIPbyName(std::string_view host) {
    return Resolve(host, "DNS_GetIdxIPbyName");
  }

 private:
  Result<std::optional<Ipv4Address>> Resolve(std::string_view host, std::string_view operation);
  EFI_STATUS Transmit(MutableByteView datagram);
  Result<Bytes> Receive();
  EFI_STATUS Await(EFI_UDP4_COMPLETION_TOKEN& token, std::string_view status_trace);

  EFI_UDP4_CONFIG_DATA config_;
  Completion completion_;
  ServiceChild<EFI_UDP4_PROTOCOL> udp_;
};

}  // namespace vorq::net
