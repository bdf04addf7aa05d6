#include "update/net/cable.h"

#include "update/net/service_child.h"
#include "update/net/wait.h"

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
  const EFI_STATUS status = Traced(AwaitLease(lease), "Cable_Init timeout fail -%r!\n");
  // The card's one DHCP client outlives its children, and would refuse the next attempt.
  if (Failed(status)) dhcp.Stop(&dhcp);
  return status;
}

}  // namespace

Result<std::vector<EFI_HANDLE>> LocateCableDevices() {
  return LocateCards(EFI_DHCP4_PROTOCOL::kBindingGuid,
                     "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

Result<IpConfig> StartCable(EFI_HANDLE card) {
  Completion lease;
  ServiceChild<EFI_DHCP4_PROTOCOL> dhcp;
  TRY(dhcp.Open(card, kChildTraces));
  EFI_DHCP4_MODE_DATA mode = TRY(ModeOf(*dhcp));
  if (mode.State == Dhcp4Bound) {
    NetDebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    TRY(RequestLease(*dhcp, mode.ConfigData, lease));
    mode = TRY(ModeOf(*dhcp));
  }
  if (mode.State != Dhcp4Bound) return Traced(EFI_NO_MAPPING, "Cable_Init start fail -%r!\n");

  NetDebugPrint("Cable_Init start success:\n");
  for (const Ipv4Address& address : {mode.ClientAddress, mode.SubnetMask, mode.RouterAddress}) {
    NetDebugPrint("    %a\n", AddressText(address));
  }
  return IpConfig{mode.ClientAddress, mode.SubnetMask, DefaultRoute(mode.RouterAddress)};
}

}  // namespace vorq::net
