#include "update/net/ppp/pppoe_service.h"

#include <bit>

#include "update/net/time_random.h"
#include "update/net/wait.h"

namespace vorq::net {
namespace {

constexpr uint64_t kTimerPeriod = uefi::Seconds(1) / kTicksPerSecond;
// However much the peer sends meanwhile. Discovery gives up sooner when nobody answers, after about
// seven seconds, and so does a phase of PPP, after thirty.
constexpr uint64_t kDiscoveryLimit = uefi::Seconds(15);
constexpr uint64_t kSessionLimit = uefi::Seconds(45);

constexpr ChildTraces kIpChildTraces = {
    .locate = {.failure = "Locate Ip Service Binding Protocol Fail= %r\n"},
    .create = {.failure = "Create Ip Child Handle Fail = %r\n"},
    .open = {.failure = "Open Ip Protocol Fail= %r\n"},
};

// The client belongs to the notifications of the timer and the card. This keeps them out.
template <typename Action>
auto Guarded(Action action) {
  const uefi::ScopedTpl guard(TPL_CALLBACK);
  return action();
}

EFI_STATUS ReportFailure(PppoeFailCode code) {
  switch (code) {
    case PppoeFailCode::Discovery: break;
    case PppoeFailCode::Lcp: return Traced(EFI_UNSUPPORTED, "LCP_FAIL\n");
    case PppoeFailCode::Pap: return Traced(kLoginRefused, "PAP_FAIL\n");
    case PppoeFailCode::Chap: return Traced(kLoginRefused, "CHAP_FAIL\n");
    case PppoeFailCode::Ipcp: return Traced(EFI_UNSUPPORTED, "IPCP_FAIL\n");
  }
  return Traced(EFI_UNSUPPORTED, "Discovery fail\n");
}

}  // namespace

EFI_STATUS PublishedSession::Publish(const PppoeAddress& address) {
  if (uefi::FindProtocol<VorqPppoeData>() == nullptr) {
    installed_ = TRY(Traced(uefi::InstalledProtocol::Install(data_, uefi::ImageHandle()),
                            "VorqPppoeData InstallProtocolInterface Status=%r\n"));
  }
  VorqPppoeData* data = TRY(Traced(uefi::LocateProtocol<VorqPppoeData>(),
                                   "VorqPppoeData LocateProtocol fail Status=%r\n"));
  *data = {.Connected = 1,
           .ClientAddress = address.own,
           .ServerAddress = address.server,
           .EtherType = std::to_underlying(EtherType::Session),
           .VersionType = PppoeFrame::kVersionType,
           .Code = std::to_underlying(PppoeCode::SessionData),
           .SessionId = std::byteswap(address.session_id),
           .PppProtocol = std::to_underlying(PppProtocol::Ip)};
  NetDebugPrint("IpConfigPtr->ClientAddress =%a\n", DumpBytes(address.own, u" %X"));
  NetDebugPrint("IpConfigPtr->ServerAddress =%a\n", DumpBytes(address.server, u" %X"));
  return EFI_SUCCESS;
}

void PublishedSession::Withdraw() {
  if (auto* data = uefi::FindProtocol<VorqPppoeData>()) data->Connected = 0;
}

Result<std::vector<EFI_HANDLE>> PppoeService::LocateDevices() {
  return LocateCards(EFI_MANAGED_NETWORK_PROTOCOL::kBindingGuid,
                     "Error: Locate Handle Buffer = %r\n");
}

Result<std::unique_ptr<PppoeService>> PppoeService::Create(EFI_HANDLE card,
                                                           const PppoeConfig& config) {
  NetDebugPrint("PPPOE Start\n");
  if (card == nullptr) return EFI_ABORTED;
  auto service = std::make_unique<PppoeService>();
  TRY(Traced(service->InitEnvironment(card, config), "PPPOE Environment Init Fail = %r\n"));
  NetDebugPrint("Init Event Start\n");
  PppoeClient* client = &*service->client_;
  service->timer_ = TRY(
      Traced(uefi::CreateTimerEvent(TimerPeriodic, kTimerPeriod, [client] { client->OnTimer(); }),
             "CreateEvent() = %r\n", "Init create Callback event = %r\n"));
  NetDebugPrint("PPPOE Environment Success\n");
  return service;
}

PppoeService::~PppoeService() { Stop(); }

EFI_STATUS PppoeService::InitEnvironment(EFI_HANDLE card, const PppoeConfig& config) {
  NetDebugPrint("PPPOE Environment Init\n");
  TRY(port_.Open(card));
  TRY(ip_.Open(card, kIpChildTraces));
  NetDebugPrint("Init PPPOE Configuratrion Table\n");
  NetDebugPrint("ConfigPtr->Login_Name = %a\n", LoginText(config.Login_Name));
  NetDebugPrint("Init PPPOE Address\n");
  client_.emplace(port_, port_.own_address(), config, GetTimeRandom);
  NetDebugPrint("End init environment\n");
  return EFI_SUCCESS;
}

EFI_STATUS PppoeService::Await(const std::function<bool()>& done, uint64_t limit) {
  return WaitUntil(
      [&] {
        port_.Poll();
        return Guarded([&] { return client_->FailCode() || done(); });
      },
      limit);
}

EFI_STATUS PppoeService::Discovery() {
  NetDebugPrint("PPPOE Discovery Phase\n");
  if (!timer_) return EFI_NOT_STARTED;
  // A receive that goes on from an earlier discovery serves this one too.
  Guarded([this] {
    client_->StartDiscovery();
    NetDebugPrint("PPPOE Pre Receive\n");
    port_.StartReceiving([this](ByteView frame) { client_->OnFrame(frame); });
  });
  const auto in_session = [this] { return client_->state() == PppoeDiscoveryState::Session; };
  Await(in_session, kDiscoveryLimit);
  return Guarded(in_session) ? EFI_SUCCESS : ReportFailure(PppoeFailCode::Discovery);
}

Result<SessionAddresses> PppoeService::Session(PublishedSession& published) {
  NetDebugPrint("PPPOE Session Phase start\n");
  if (client_->state() != PppoeDiscoveryState::Session) return EFI_NOT_READY;
  PppContext& ppp = client_->ppp();
  Guarded([&] { ppp.Start(); });
  if (Failed(Await([&] { return ppp.phase() == PppPhase::Open; }, kSessionLimit))) {
    Guarded([&] { ppp.GiveUp(); });
  }
  const std::optional<PppoeFailCode> failure = Guarded([this] { return client_->FailCode(); });
  if (failure) return ReportFailure(*failure);
  NetDebugPrint("!!PPP Connect IpConfig!!\n");
  TRY(Traced(Guarded([&] { return published.Publish(client_->address()); }),
             "Init_MnpConfig = %r\n"));
  return SessionAddresses{ppp.ipcp().address(), ppp.ipcp().primary_dns()};
}

EFI_STATUS PppoeService::Stop() {
  if (!timer_) return EFI_SUCCESS;
  NetDebugPrint("PPPOE_Stop start\n");
  const uefi::ScopedTpl guard(TPL_CALLBACK);
  PublishedSession::Withdraw();
  const EFI_STATUS status =
      Traced(port_.Listen(EtherType::Discovery), "Change Discovery Mode = %r\n");
  NetDebugPrint("PPPOE Stop\n");
  client_->Terminate();
  client_->ppp().End();
  port_.StopReceiving();
  timer_ = {};
  return status;
}

}  // namespace vorq::net
