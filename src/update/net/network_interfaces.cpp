#include "update/net/network_interfaces.h"

#include "uefi/owned_protocol.h"
#include "uefi/pool.h"
#include "update/net/cable.h"
#include "update/net/network.h"

namespace vorq::net {
namespace {

template <auto Locate, typename Protocol>
EFI_STATUS ListCards(Protocol* /*self*/, size_t* count, EFI_HANDLE** cards) {
  if (count == nullptr || cards == nullptr) return EFI_INVALID_PARAMETER;
  const std::vector<EFI_HANDLE> found = TRY(Locate());
  *cards = reinterpret_cast<EFI_HANDLE*>(TRY(uefi::CopyToPool(ElementBytes(found))).Release());
  *count = found.size();
  return EFI_SUCCESS;
}

// A caller's pointer is good only while it is that of the context in hand.
template <typename Context>
Result<Context*> Current(const std::unique_ptr<Context>& owned, const Context* given) {
  if (given == nullptr || given != owned.get()) return EFI_INVALID_PARAMETER;
  return owned.get();
}

// The network whose interfaces these are; none for a table that is not one of them.
template <typename Protocol>
Result<Network*> NetworkOf(const Protocol* self) {
  Network* network = uefi::OwnedProtocol<Protocol, Network>::OwnerOf(self);
  if (network == nullptr) return EFI_INVALID_PARAMETER;
  return network;
}

Routes RoutesOf(const CableIpConfig* config) {
  if (config == nullptr || config->RouteTable == nullptr) return {};
  return {config->RouteTable, config->RouteTable + config->RouteTableSize};
}

}  // namespace

VorqCableProtocol NetworkInterfaces::CableTable() {
  VorqCableProtocol table = {.ImageHandle = uefi::ImageHandle()};
  table.DeviceHandle = ListCards<LocateCableDevices>;
  table.Start = [](auto* self, EFI_HANDLE card, CableIpConfig* config) {
    if (self == nullptr || card == nullptr || config == nullptr) {
      return Traced(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");
    }
    Network& network = *TRY(NetworkOf(self));
    network.Disconnect();
    network.lease_ = TRY(CableLease::Start(card));
    const IpConfig& lease = network.lease_->config();
    uint8_t* routes = TRY(uefi::CopyToPool(ElementBytes(lease.routes))).Release();
    *config = {lease.address, lease.subnet_mask, static_cast<uint32_t>(lease.routes.size()),
               reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(routes)};
    return EFI_SUCCESS;
  };
  // Ends the lease that Start took, so that the next Start asks for a new one.
  table.Stop = [](auto* self) {
    TRY(NetworkOf(self))->lease_.reset();
    return EFI_SUCCESS;
  };
  return table;
}

VorqPppoeProtocol NetworkInterfaces::PppoeTable() {
  VorqPppoeProtocol table = {.ImageHandle = uefi::ImageHandle()};
  table.DeviceHandle = ListCards<PppoeService::LocateDevices>;
  table.PPPOEInit = [](auto* self, EFI_HANDLE card, PppoeService** service, PppoeConfig* config) {
    if (service == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
    Network& network = *TRY(NetworkOf(self));
    network.Disconnect();
    network.pppoe_ = TRY(PppoeService::Create(card, *config));
    *service = network.pppoe_.get();
    return EFI_SUCCESS;
  };
  table.Discovery = [](auto* self, PppoeService* service) {
    return TRY(Current(TRY(NetworkOf(self))->pppoe_, service))->Discovery();
  };
  table.Session = [](auto* self, PppoeService* service, Ipv4Address* local,
                     Ipv4Address* primary_dns) {
    if (local == nullptr || primary_dns == nullptr) return EFI_INVALID_PARAMETER;
    Network& network = *TRY(NetworkOf(self));
    TRY(Current(network.pppoe_, service));
    const Result<SessionAddresses> addresses = service->Session(network.published_session_);
    // The interface's callers know a refused login as EFI_INVALID_PARAMETER.
    if (addresses.Status() == kLoginRefused) return EFI_INVALID_PARAMETER;
    TRY(addresses);
    *local = addresses->local;
    *primary_dns = addresses->primary_dns;
    return EFI_SUCCESS;
  };
  table.Stop = [](auto* self, PppoeService* service) {
    return TRY(Current(TRY(NetworkOf(self))->pppoe_, service))->Stop();
  };
  return table;
}

VorqDnsProtocol NetworkInterfaces::DnsTable() {
  VorqDnsProtocol table = {.ImageHandle = uefi::ImageHandle()};
  table.DNSDeviceHandle = ListCards<DnsContext::LocateDevices>;
  table.DNSInit = [](auto* self, DnsContext** context, const Ipv4Address* subnet_mask) {
    if (context == nullptr || subnet_mask == nullptr) return EFI_INVALID_PARAMETER;
    Network& network = *TRY(NetworkOf(self));
    network.remote_ip_.reset();
    network.dns_ = std::make_unique<DnsContext>(network.dns_station_address_, *subnet_mask,
                                                network.dns_server_address_);
    *context = network.dns_.get();
    return EFI_SUCCESS;
  };
  table.DNSConnect = [](auto* self, EFI_HANDLE card, const CableIpConfig* config,
                        DnsContext* context) {
    return TRY(Current(TRY(NetworkOf(self))->dns_, context))->Connect(card, RoutesOf(config));
  };
  table.GetIPbyName = [](auto* self, DnsContext* context, const char* host) {
    if (host == nullptr) return EFI_INVALID_PARAMETER;
    Network& network = *TRY(NetworkOf(self));
    return network.KeepAnswer(TRY(Current(network.dns_, context))->GetIPbyName(host));
  };
  table.GetIdxIPbyName = [](auto* self, DnsContext* context) {
    Network& network = *TRY(NetworkOf(self));
    DnsContext* dns = TRY(Current(network.dns_, context));
    return network.KeepAnswer(dns->GetIdxIPbyName(network.servers_.update_host));
  };
  return table;
}

VorqHttpProtocol NetworkInterfaces::HttpTable() {
  VorqHttpProtocol table = {.ImageHandle = uefi::ImageHandle()};
  table.DeviceHandle = ListCards<HttpContext::LocateDevices>;
  table.TextToIPv4 = [](const char16_t* text, Ipv4Address* address) {
    if (text != nullptr && address != nullptr) *address = TextToIPv4(text).value_or(*address);
    return EFI_SUCCESS;
  };
  table.HTTPInit = [](auto* self, HttpContext** context, const Ipv4Address* local,
                      const Ipv4Address* subnet_mask) {
    if (context == nullptr || local == nullptr || subnet_mask == nullptr) {
      return EFI_INVALID_PARAMETER;
    }
    Network& network = *TRY(NetworkOf(self));
    network.SetConnected(false);
    network.http_ = std::make_unique<HttpContext>(*local, *subnet_mask);
    *context = network.http_.get();
    return EFI_SUCCESS;
  };
  table.HTTPConnect = [](auto* self, EFI_HANDLE card, const CableIpConfig* config,
                         HttpContext* context) {
    Network& network = *TRY(NetworkOf(self));
    TRY(Current(network.http_, context));
    return context->Connect(card, RoutesOf(config), TRY(network.ResolvedServer()));
  };
  table.GetIdx = [](auto* self, HttpContext* context, const char* host, const char* path) {
    if (host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
    return TRY(Current(TRY(NetworkOf(self))->http_, context))->GetIdx(host, path).Status();
  };
  table.HTTPDisconnect = [](auto* self, HttpContext* context) {
    return TRY(Current(TRY(NetworkOf(self))->http_, context))->Disconnect();
  };
  return table;
}

VorqDownloadProtocol NetworkInterfaces::DownloadTable() {
  VorqDownloadProtocol table = {};
  table.Download_File = [](VorqDownloadProtocol* self, const char* host, const char* path,
                           bool unzip, bool copy_to_usb, const void** image, uint64_t* size) {
    if (host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
    Network& network = *TRY(NetworkOf(self));
    HttpContext* context = TRY(Current(network.http_, self->HttpContext));
    const ByteView file =
        TRY(context->DownloadFile(host, path, {unzip, copy_to_usb}, network.backup_name_));
    if (unzip && image != nullptr) *image = file.data();
    if (unzip && size != nullptr) *size = file.size();
    return EFI_SUCCESS;
  };
  table.GetProgress = [](auto* self, uint64_t* total, uint64_t* received) {
    if (total == nullptr || received == nullptr) return EFI_INVALID_PARAMETER;
    const DownloadProgress progress = TRY(NetworkOf(self))->GetProgress();
    *total = progress.total;
    *received = progress.received;
    return EFI_SUCCESS;
  };
  return table;
}

// The update works without its interfaces, so a failure is passed over.
template <typename Protocol>
void NetworkInterfaces::Install(Owned<Protocol>& owned) {
  Result<uefi::InstalledProtocol> installed =
      uefi::InstalledProtocol::Install(owned.table, handle_);
  if (!installed) return;
  handle_ = installed->Handle();
  installed_.emplace_back(Protocol::kGuid, *std::move(installed));
  void* opened = nullptr;
  uefi::BootServices().OpenProtocol(handle_, &Protocol::kGuid, &opened, uefi::ImageHandle(),
                                    handle_, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

NetworkInterfaces::NetworkInterfaces(Network& network)
    : cable_(CableTable(), network),
      pppoe_(PppoeTable(), network),
      dns_(DnsTable(), network),
      http_(HttpTable(), network),
      download_(DownloadTable(), network) {
  download_.table.BackupFileName = network.backup_name_.data();
  // No listener hears of one before all five are complete.
  const uefi::ScopedTpl together(TPL_NOTIFY);
  Install(dns_);
  Install(http_);
  Install(pppoe_);
  Install(cable_);
  Install(download_);
  pppoe_.table.ControllerHandle = dns_.table.ControllerHandle = http_.table.ControllerHandle =
      handle_;
}

NetworkInterfaces::~NetworkInterfaces() {
  for (const auto& [guid, installed] : installed_) {
    uefi::BootServices().CloseProtocol(handle_, &guid, uefi::ImageHandle(), handle_);
  }
}

}  // namespace vorq::net
