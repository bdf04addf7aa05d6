// The network's operations, as the five interfaces that other drivers can call.
#pragma once

#include "base/scope.h"
#include "contracts/network_update.h"
#include "uefi/owned_protocol.h"
#include "uefi/protocol.h"

namespace vorq::net {

class Network;

// They are installed together on a new handle, and held open by this driver.
class NetworkInterfaces : Pinned {
 public:
  explicit NetworkInterfaces(Network& network);
  ~NetworkInterfaces();

  void SetHttpContext(HttpContext* context) {
    http_.table.HttpContext = download_.table.HttpContext = context;
  }

 private:
  static VorqCableProtocol CableTable();
  static VorqPppoeProtocol PppoeTable();
  static VorqDnsProtocol DnsTable();
  static VorqHttpProtocol HttpTable();
  static VorqDownloadProtocol DownloadTable();

  // Each member finds the network from the table it is called with.
  template <typename Protocol>
  using Owned = uefi::OwnedProtocol<Protocol, Network>;

  template <typename Protocol>
  void Install(Owned<Protocol>& owned);

  Owned<VorqCableProtocol> cable_;
  Owned<VorqPppoeProtocol> pppoe_;
  Owned<VorqDnsProtocol> dns_;
  Owned<VorqHttpProtocol> http_;
  Owned<VorqDownloadProtocol> download_;
  EFI_HANDLE handle_ = nullptr;
  std::vector<std::pair<EFI_GUID, uefi::InstalledProtocol>> installed_;
};

}  // namespace vorq::net
