// A link that is configured by DHCP.
#pragma once

#include "update/net/service_child.h"
#include "update/net/wait.h"

namespace vorq::net {

Result<std::vector<EFI_HANDLE>> LocateCableDevices();

// A card's lease, held for as long as the link is up. Ending it stops the card's DHCP client,
// which would otherwise keep the lease and hand it to the next attempt.
class CableLease : Pinned {
 public:
  // Asks for a lease, for about eleven seconds. A failure leaves nothing open.
  static Result<std::unique_ptr<CableLease>> Start(EFI_HANDLE card);
  ~CableLease();

  const IpConfig& config() const { return config_; }

 private:
  CableLease() = default;

  Completion done_;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp_;
  IpConfig config_;
};

}  // namespace vorq::net
