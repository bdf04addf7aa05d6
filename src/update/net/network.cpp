#include "update/net/network.h"

#include <algorithm>

#include "uefi/variable.h"
#include "update/net/cable.h"
#include "update/net/network_interfaces.h"
#include "update/net/usb_copy.h"

namespace vorq::net {
namespace {

constexpr uefi::VariableKey kFtmActiveFlag{u"FTMActiveFlag",
                                           "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
constexpr Ipv4Address kPointToPointMask = {255, 255, 255, 255};
constexpr int kMostDnsRetries = 2;
constexpr char16_t kLastLatin1 = 0xFF;

bool UsesUpdateServer() { return uefi::ReadVariableAs<uint8_t>(kFtmActiveFlag).ValueOr(1) == 1; }

std::string IndexPath() {
  return std::string("/firmware/index")
      .append(UsesUpdateServer() ? "/main/" : "/alt/")
      .append(settings::kBoardModel)
      .append(".idx");
}

uint64_t OwnVersion() {
  return ParseUnsigned(Widen(settings::kVersionMajor) + Widen(settings::kVersionMinor)).value_or(0);
}

// Runs `attempt` for the first card, and after a failure for the second if there are just two.
EFI_STATUS OnEitherCard(size_t card_count, const std::function<EFI_STATUS(size_t)>& attempt) {
  const EFI_STATUS status = attempt(0);
  return Failed(status) && card_count == 2 ? attempt(1) : status;
}

Result<EFI_HANDLE> CardAt(const Result<std::vector<EFI_HANDLE>>& cards, size_t index) {
  if (!cards) return cards.Status();
  if (index >= cards->size()) return EFI_NOT_FOUND;
  return (*cards)[index];
}

EFI_STATUS SetLogin(std::span<char> field, StringView text) {
  if (!IsSendableLogin(text)) return EFI_INVALID_PARAMETER;
  std::ranges::copy(text, field.begin());
  return EFI_SUCCESS;
}

}  // namespace

bool IsSendableLogin(StringView text) {
  return text.size() <= PppoeConfig::kLongestLogin &&
         std::ranges::all_of(text, [](char16_t unit) { return unit != 0 && unit <= kLastLatin1; });
}

Network::Network(const settings::UpdateServers& servers) : servers_(servers) {}
Network::~Network() = default;

void Network::InstallNetworkInterfaces() {
  if (!interfaces_) interfaces_ = std::make_unique<NetworkInterfaces>(*this);
}

std::string_view Network::ServerHost() const {
  return UsesUpdateServer() ? servers_.update_host : servers_.download_host;
}

void Network::SetConnected(bool connected) {
  connected_ = connected;
  if (interfaces_) interfaces_->SetHttpContext(connected ? http_.get() : nullptr);
}

void Network::Disconnect() {
  SetConnected(false);
  remote_ip_.reset();
  http_.reset();
  dns_.reset();
  pppoe_.reset();
  lease_.reset();
}

EFI_STATUS Network::ConnectNetwork(const ConnectionType& type) {
  Disconnect();
  const EFI_STATUS status = std::visit([this](const auto& link) { return Connect(link); }, type);
  Succeeded(status) ? SetConnected(true) : Disconnect();
  return status;
}

EFI_STATUS Network::Connect(const DhcpLink& /*link*/) {
  const std::vector<EFI_HANDLE> cards = TRY(LocateCableDevices());
  size_t nic_index = 0;
  TRY(OnEitherCard(cards.size(), [&](size_t index) {
    lease_ = TRY(CableLease::Start(cards[index]));
    nic_index = index;
    return EFI_SUCCESS;
  }));
  return ReachServer(nic_index, lease_->config(), std::nullopt);
}

EFI_STATUS Network::Connect(const PppoeLink& link) {
  const std::vector<EFI_HANDLE> cards = TRY(PppoeService::LocateDevices());
  const auto config = std::make_unique<PppoeConfig>();
  const ScopeExit forget([&] { Wipe(MutableBytesOf(*config)); });
  TRY(SetLogin(config->Login_Name, link.account));
  TRY(SetLogin(config->Login_Password, link.password));
  size_t nic_index = 0;
  SessionAddresses session = {};
  TRY(OnEitherCard(cards.size(), [&](size_t index) {
    session = TRY(StartPppoe(cards[index], *config));
    nic_index = index;
    return EFI_SUCCESS;
  }));
  return ReachServer(nic_index, {session.local, kPointToPointMask}, session.primary_dns);
}

EFI_STATUS Network::Connect(const FixedIpLink& link) {
  const std::vector<EFI_HANDLE> cards = TRY(
      LocateCards(EFI_IP4_CONFIG_PROTOCOL_GUID, "Locate Handle Buffer support Ip4 Config = %r\n"));
  const IpConfig local = {link.address, link.subnet_mask, DefaultRoute(link.gateway)};
  return OnEitherCard(cards.size(),
                      [&](size_t index) { return ReachServer(index, local, link.primary_dns); });
}

Result<SessionAddresses> Network::StartPppoe(EFI_HANDLE card, const PppoeConfig& config) {
  pppoe_.reset();
  pppoe_ = TRY(PppoeService::Create(card, config));
  TRY(pppoe_->Discovery());
  return pppoe_->Session(published_session_);
}

EFI_STATUS Network::ReachServer(size_t nic_index, const IpConfig& local,
                                std::optional<Ipv4Address> dns_server) {
  TRY(Resolve(TRY(CardAt(DnsContext::LocateDevices(), nic_index)), local, dns_server));
  EFI_HANDLE card = TRY(CardAt(HttpContext::LocateDevices(), nic_index));
  http_ = std::make_unique<HttpContext>(local.address, local.subnet_mask);
  return http_->Connect(card, local.routes, TRY(ResolvedServer()));
}

EFI_STATUS Network::Resolve(EFI_HANDLE card, const IpConfig& local,
                            std::optional<Ipv4Address> dns_server) {
  const std::optional<Ipv4Address> fallback = TextToIPv4(Widen(servers_.resolver));
  dns_station_address_ = local.address;
  EFI_STATUS status = EFI_TIMEOUT;
  for (int retry = 0; retry <= kMostDnsRetries && status == EFI_TIMEOUT; ++retry) {
    if (retry > 0 || !dns_server) dns_server = fallback;
    if (!dns_server) return EFI_NO_MAPPING;
    dns_server_address_ = *dns_server;
    dns_ = std::make_unique<DnsContext>(local.address, local.subnet_mask, *dns_server);
    TRY(dns_->Connect(card, local.routes));
    status = KeepAnswer(dns_->GetIPbyName(ServerHost()));
  }
  // A name that no longer points anywhere ends the bring-up: no server of an earlier try is asked.
  return status == kDnsAnswerUnusable ? EFI_NOT_FOUND : status;
}

EFI_STATUS Network::KeepAnswer(Result<std::optional<Ipv4Address>> answer) {
  remote_ip_.reset();
  remote_ip_ = TRY(answer);
  return remote_ip_ ? EFI_SUCCESS : kDnsAnswerUnusable;
}

Result<Ipv4Address> Network::ResolvedServer() const {
  if (!remote_ip_) return EFI_NO_MAPPING;
  return *remote_ip_;
}

Result<std::optional<IdxRecord>> Network::FindNewerImage() {
  if (!connected_) return EFI_NOT_STARTED;
  ScopeExit drop([this] { Disconnect(); });
  const IdxRecord newest = TRY(http_->GetIdx(ServerHost(), IndexPath()));
  drop.Dismiss();
  return newest.version > OwnVersion() ? std::optional(newest) : std::nullopt;
}

Result<ByteView> Network::DownloadImage(const IdxRecord& image, std::function<void()> on_progress) {
  if (!connected_) return EFI_NOT_STARTED;
  std::string path = Narrow(image.rom_path + u"/" + image.name);
  std::ranges::replace(path, '\\', '/');
  const DownloadOptions options = {
      .unzip = true, .copy_to_usb = false, .on_progress = std::move(on_progress)};
  const Result<ByteView> file = http_->DownloadFile(ServerHost(), path, options, backup_name_);
  if (!file && file.Status() != EFI_CRC_ERROR) Disconnect();
  return file;
}

void Network::CopyImageToUsb(ByteView image) const {
  CopyFileToUSB(FieldText(backup_name_), image, ExistingFile::Replaced);
}

DownloadProgress Network::GetProgress() const {
  return http_ ? http_->GetProgress() : DownloadProgress{};
}

}  // namespace vorq::net
