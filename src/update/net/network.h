// The update's way to its server: a link, the server's address, and a connection to it.
#pragma once

#include <variant>

#include "base/build_settings.h"
#include "base/scope.h"
#include "update/net/dns_context.h"
#include "update/net/http_context.h"
#include "update/net/ppp/pppoe_service.h"

namespace vorq::net {

struct DhcpLink {};
struct PppoeLink {
  StringView account;
  StringView password;
};
struct FixedIpLink {
  Ipv4Address address;
  Ipv4Address subnet_mask;
  Ipv4Address gateway;
  Ipv4Address primary_dns;
};
using ConnectionType = std::variant<DhcpLink, PppoeLink, FixedIpLink>;

// An account or a password goes out as Latin-1 bytes behind a length byte, and is kept with a NUL
// at its end.
bool IsSendableLogin(StringView text);

class CableLease;
class NetworkInterfaces;

// A connection lasts until it fails or the boot ends, however often setup is left and entered.
class Network : Pinned {
 public:
  explicit Network(const settings::UpdateServers& servers);
  ~Network();

  // Offers the five interfaces to other drivers. Later calls change nothing.
  void InstallNetworkInterfaces();

  // With exactly two cards, the second is tried when the first fails. After a failure nothing is
  // left open. kLoginRefused when the access concentrator refuses the PPPoE account or password.
  EFI_STATUS ConnectNetwork(const ConnectionType& type);
  bool IsConnected() const { return connected_; }
  void Disconnect();

  // These need a connection, and drop it when they fail.
  // The server's newest image, or nothing when that is no newer than the running one.
  Result<std::optional<IdxRecord>> FindNewerImage();
  // Unpacks the image, which is valid until the next download. An archive that came whole but
  // cannot be unpacked gives EFI_CRC_ERROR, and keeps the connection: the file is at fault.
  Result<ByteView> DownloadImage(const IdxRecord& image, std::function<void()> on_progress);
  // The user's copy of the image downloaded last, for every USB drive, once it has been checked.
  void CopyImageToUsb(ByteView image) const;
  DownloadProgress GetProgress() const;

 private:
  friend NetworkInterfaces;

  EFI_STATUS Connect(const DhcpLink& link);
  EFI_STATUS Connect(const PppoeLink& link);
  EFI_STATUS Connect(const FixedIpLink& link);
  Result<SessionAddresses> StartPppoe(EFI_HANDLE card, const PppoeConfig& config);
  // Without a DNS server of the link's own, the fallback resolver is asked from the start.
  EFI_STATUS ReachServer(size_t nic_index, const IpConfig& local,
                         std::optional<Ipv4Address> dns_server);
  EFI_STATUS Resolve(EFI_HANDLE card, const IpConfig& local, std::optional<Ipv4Address> dns_server);
  // The server's address is the answer of the last query, and none when that was of no use.
  EFI_STATUS KeepAnswer(Result<std::optional<Ipv4Address>> answer);
  Result<Ipv4Address> ResolvedServer() const;
  std::string_view ServerHost() const;
  void SetConnected(bool connected);

  settings::UpdateServers servers_;
  bool connected_ = false;
  Ipv4Address dns_server_address_ = {};
  Ipv4Address dns_station_address_ = {};
  std::optional<Ipv4Address> remote_ip_;
  BackupFileName backup_name_ = {u"\\Download.zip"};

  PublishedSession published_session_;
  // A new one of each kind replaces the last.
  std::unique_ptr<CableLease> lease_;
  std::unique_ptr<PppoeService> pppoe_;
  std::unique_ptr<DnsContext> dns_;
  std::unique_ptr<HttpContext> http_;
  std::unique_ptr<NetworkInterfaces> interfaces_;
};

}  // namespace vorq::net
