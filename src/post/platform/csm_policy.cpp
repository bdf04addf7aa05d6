#include "post/platform/csm_policy.h"

#include <array>

#include "contracts/default_store.h"
#include "contracts/setup_services.h"
#include "engine/variable_cache.h"
#include "post/platform/stored_setup.h"
#include "post/post.h"
#include "uefi/abi/acpi.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uint8_t kAutomatic = 0;
constexpr uint8_t kLaunch = 1;
constexpr uint8_t kDoNotLaunch = 2;
// From kBootDeviceControl to kOtherRomPolicy.
constexpr uint8_t kAutomaticPolicies[] = {0, 5, 5, 2, 5};

constexpr uefi::VariableKey kVgaNotFoundFlag{u"VgaNotFoundFlag", SetupVariable::kGuid};
constexpr uefi::VariableKey kForceCsmEnable{u"ForceCsmEnable", SetupVariable::kGuid};
constexpr uefi::VariableKey kExitFlag{u"Exitflag", LegacyTableProtocol::kGuid};

constexpr uint64_t kAnchorAlignment = 16;
constexpr uint64_t kRsdpSize = 36;
constexpr uint64_t kSmbiosEntryPointSize = 31;
constexpr char kEfiBootMark[] = "IFE$";

// Runs at the start of every save of the session, on the values about to be written, so that the
// launch choice follows each change of the CSM choice.
void ApplyCsmPolicy(Post& post) {
  const CsmState& state = post.csm();
  engine::VariableCache& cache = post.cache();
  const MutableByteView setup =
      cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  if (!uefi::LocateProtocol<SetupServicesProtocol>() || setup.size() < SetupVariable::kSize) return;

  uint8_t& launch = setup[SetupVariable::kLaunchCsm];
  launch = setup[SetupVariable::kCsmChoice];
  if (launch == kAutomatic) {
    const ByteView secure_boot = cache.FindCachedVariable(u"SecureBootSetup", kSetupFormsetGuid);
    const bool secure = ReadAt<uint8_t>(secure_boot).ValueOr(0) == 1;
    launch = secure && !state.forced_on ? kDoNotLaunch : kLaunch;
    CopyBytes(setup.subspan(SetupVariable::kBootDeviceControl), kAutomaticPolicies);
  }
  // The default orders were made without the legacy devices.
  if (state.launch_at_entry == kDoNotLaunch && launch == kLaunch) {
    uefi::DeleteVariable(kDefaultBootOrder);
    uefi::DeleteVariable(kDefaultLegacyDevOrder);
  }
}

// The fixed-range MTRRs keep 0xE0000-0xFFFFF read-only; they are opened around the write.
void ClearRegionWithMtrrs(uefi::Hardware& hardware, const LegacyClearRegion& region) {
  constexpr uint32_t kSystemConfigMsr = 0xC0010010;
  constexpr uint64_t kUnlockFixedRanges = 0xC0000;
  constexpr std::array<uint32_t, 4> kFixedRangeMsrs = {0x26E, 0x26F, 0x26C, 0x26D};
  using Ranges = std::array<uint64_t, kFixedRangeMsrs.size()>;
  constexpr uint64_t kReadWriteMemory = 0x1818181818181818;

  const auto exchange_ranges = [&](Ranges ranges) {
    const uint64_t config = hardware.ReadMsr(kSystemConfigMsr);
    hardware.WriteMsr(kSystemConfigMsr, config | kUnlockFixedRanges);
    for (size_t i = 0; i < ranges.size(); ++i) {
      const uint64_t before = hardware.ReadMsr(kFixedRangeMsrs[i]);
      hardware.WriteMsr(kFixedRangeMsrs[i], std::exchange(ranges[i], before));
    }
    hardware.WriteMsr(kSystemConfigMsr, config);
    return ranges;
  };
  Ranges open;
  open.fill(kReadWriteMemory);
  const Ranges saved = exchange_ranges(open);
  uefi::BootServices().SetMem(reinterpret_cast<void*>(region.base), region.size, 0);
  exchange_ranges(saved);
}

}  // namespace

void InitCsmPolicy(Post& post) {
  CsmState& state = post.csm();
  uefi::DeleteVariable(kVgaNotFoundFlag);
  state.launch_at_entry = ReadStoredSetupByte(SetupVariable::kLaunchCsm).ValueOr(kLaunch);
  state.forced_on = static_cast<bool>(uefi::GetVariableCopy(kForceCsmEnable));
  const auto apply = [&post] { ApplyCsmPolicy(post); };
  state.save_watch = uefi::ProtocolWatch::Create(kSaveStartedSignal, apply).ValueOr({});
}

void PrepareExitFlagRegion(Post& post) {
  const void* rsdp = uefi::GetConfigTableByGuid(EFI_ACPI_20_TABLE_GUID);
  if (rsdp == nullptr) rsdp = uefi::GetConfigTableByGuid(ACPI_10_TABLE_GUID);
  const auto* tables = uefi::FindProtocol<LegacyTableProtocol>();
  if (rsdp == nullptr || tables == nullptr || uefi::GetVariableCopy(kExitFlag)) return;

  tables->Place(rsdp, kAnchorAlignment, kRsdpSize, &post.csm().clear_region);
  tables->Place(kEfiBootMark, kAnchorAlignment, sizeof(kEfiBootMark), nullptr);
  if (const void* smbios = uefi::GetConfigTableByGuid(SMBIOS_TABLE_GUID)) {
    tables->Place(smbios, kAnchorAlignment, kSmbiosEntryPointSize, nullptr);
  }
}

void ClearMemoryBeforeLegacyBoot(Post& post) {
  const LegacyClearRegion& region = post.csm().clear_region;
  if (region.base != 0 && ReadStoredSetupByte(SetupVariable::kLaunchCsm).ValueOr(0) == kLaunch) {
    ClearRegionWithMtrrs(post.hardware(), region);
  }
}

}  // namespace vorq::post
