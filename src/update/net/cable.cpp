#include "update/net/cable.h"

namespace vorq::net {
namespace {

constexpr uint8_t kSubnetMaskOption = 1;
constexpr uint8_t kRouterOption = 3;
constexpr uint8_t kDnsServersOption = 6;
constexpr uint8_t kParameterRequestListOption = 55;
constexpr int kLeaseWaitSeconds = 10;
constexpr size_t kLeasePollMilliseconds = 500;

constexpr ChildTraces kChildTraces = {
    .locate = {.failure = "Cable_Init create service child fail -%r!\n"},
    .create = {.failure = "Cable_Init create service child fail -%r!\n"},
    .open = {.failure = "Cable_Init open protocol fail -%r!\n"},
};

Result<EFI_DHCP4_MODE_DATA> ModeOf(EFI_DHCP4_PROTOCOL& dhcp) {
  EFI_DHCP4_MODE_DATA mode = {};
  TRY(dhcp.GetModeData(&dhcp, &mode));
  return mode;
}

uint8_t ClockSecond() { return uefi::GetTime().ValueOr({}).Second; }

// Counts the seconds on the real-time clock, however long a stall really takes.
EFI_STATUS AwaitLease(const Completion& lease) {
  uint8_t second = ClockSecond();
  for (int changes = 0; !lease.IsDone(); uefi::StallMilliseconds(kLeasePollMilliseconds)) {
    if (const uint8_t now = ClockSecond(); std::exchange(second, now) != now) ++changes;
    if (changes > kLeaseWaitSeconds) return EFI_TIMEOUT;
  }
  return EFI_SUCCESS;
}

EFI_STATUS RequestLease(EFI_DHCP4_PROTOCOL& dhcp, EFI_DHCP4_CONFIG_DATA config, Completion& lease) {
  EFI_DHCP4_PACKET_OPTION wanted = {kParameterRequestListOption,
                                    sizeof(wanted.Data),
                                    {kSubnetMaskOption, kRouterOption, kDnsServersOption}};
  EFI_DHCP4_PACKET_OPTION* options = &wanted;
  config.OptionCount = 1;
  config.OptionList = &options;
  TRY(Traced(dhcp.Configure(&dhcp, &config), "Cable_Init DHCP configurature fail -%r!\n"));
  TRY(Traced(lease.Create(), "Cable_Init create event fail -%r!\n"));
  TRY(Traced(dhcp.Start(&dhcp, lease.Arm()), "Cable_Init start fail -%r!\n"));
  return Traced(AwaitLease(lease), "Cable_Init timeout fail -%r!\n");
}

}  // namespace

Result<std::vector<EFI_HANDLE>> LocateCableDevices() {
  return LocateCards(EFI_DHCP4_PROTOCOL::kBindingGuid,
                     "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

Result<std::unique_ptr<CableLease>> CableLease::Start(EFI_HANDLE card) {
  std::unique_ptr<CableLease> lease(new CableLease);
  ServiceChild<EFI_DHCP4_PROTOCOL>& dhcp = lease->dhcp_;
  TRY(dhcp.Open(card, kChildTraces));
  EFI_DHCP4_MODE_DATA mode = TRY(ModeOf(*dhcp));
  if (mode.State == Dhcp4Bound) {
    NetDebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    TRY(RequestLease(*dhcp, mode.ConfigData, lease->done_));
    mode = TRY(ModeOf(*dhcp));
  }
  if (mode.State != Dhcp4Bound) return Traced(EFI_NO_MAPPING, "Cable_Init start fail -%r!\n");

  NetDebugPrint("Cable_Init start success:\n");
  for (const Ipv4Address& address : {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress}) {
    NetDebugPrint("    %a\n", AddressText(address));
  }
  lease->config_ = {mode.ClientAddress, mode.SubnetMask, DefaultRoute(mode.RouterAddress)};
  return lease;
}

// The card's one DHCP client outlives its children, and would refuse or reuse on the next attempt.
CableLease::~CableLease() {
  if (dhcp_) Traced(dhcp_->Stop(dhcp_.Get()), "Cable_Stop fail -%r!\n");
}

}  // namespace vorq::net
