// The network's operations, as the five interfaces that other drivers can call.
#pragma once

#include "base/scope.h"
#include "contracts/network_update.h"
#include "uefi/protocol.h"

namespace vorq::net {

class Network;

// They are installed together on a new handle, and held open by this driver.
class NetworkInterfaces : Pinned {
 public:
  explicit NetworkInterfaces(Network& network);
  ~NetworkInterfaces();

  void SetHttpContext(HttpContext* context) { http_.HttpContext = download_.HttpContext = context; }

 private:
  static VorqCableProtocol CableTable();
  static VorqPppoeProtocol PppoeTable();
  static VorqDnsProtocol DnsTable();
  static VorqHttpProtocol HttpTable();
  static VorqDownloadProtocol DownloadTable();

  template <typename Protocol>
  void Install(Protocol& table);

  VorqCableProtocol cable_ = CableTable();
  VorqPppoeProtocol pppoe_ = PppoeTable();
  VorqDnsProtocol dns_ = DnsTable();
  VorqHttpProtocol http_ = HttpTable();
  VorqDownloadProtocol download_ = DownloadTable();
  EFI_HANDLE handle_ = nullptr;
  std::vector<std::pair<EFI_GUID, uefi::InstalledProtocol>> installed_;
};

}  // namespace vorq::net
