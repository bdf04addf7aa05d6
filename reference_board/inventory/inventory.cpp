#include "reference_board/inventory/inventory.h"

#include <algorithm>

#include "reference_board/common/settings.h"
#include "reference_board/common/system_facts.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

constexpr BoardClockProtocol kRatedClocks = {.cpu_mhz = 3600,
                                             .reference_tenths_of_mhz = 1000,
                                             .ratio_thousandths = 36'000,
                                             .memory_mhz = 2400,
                                             .memory_mb = 0};
constexpr uint32_t kModuleCount = 2;
constexpr StringView kModuleName = u"Vorq DDR4";
constexpr StringView kChosenProfile = u"memory_profile";

struct Profile {
  uint8_t bit;
  uint32_t mhz;
  StringView name;
};
constexpr Profile kProfiles[] = {
    {MemoryProfileProtocol::kFirstProfile, 3200, u"DDR4-3200 16-18-18-36 1.35V"},
    {MemoryProfileProtocol::kSecondProfile, 2933, u"DDR4-2933 16-17-17-35 1.35V"},
};

uint8_t GetSupport() {
  constexpr uint8_t kBoth =
      MemoryProfileProtocol::kFirstProfile | MemoryProfileProtocol::kSecondProfile;
  return NumberSetting(u"memory_profiles", kBoth) & kBoth;
}

const Profile* FindProfile(uint8_t option) {
  for (const Profile& profile : kProfiles) {
    if ((GetSupport() & profile.bit) != 0 && option-- == 0) return &profile;
  }
  return nullptr;
}

template <size_t kCapacity>
void SetText(char16_t (&field)[kCapacity], StringView text) {
  field[text.copy(field, kCapacity - 1)] = 0;
}

}  // namespace

EFI_STATUS Inventory::Start() {
  const String name = Setting(u"processor_name").value_or(ReadProcessorName());
  processor_name_.assign(name.begin(), name.end());
  brand_record_.brand = processor_name_.c_str();
  brand_.GetCpuInfo = [](CpuBrandProtocol*, size_t, const CpuBrandRecord** record) {
    *record = &Get().brand_record_;
    return EFI_SUCCESS;
  };
  dimms_.GetDimmInfo = [](uint32_t slot, DimmInfoRecord* record) {
    return Get().DescribeDimm(slot, *record);
  };
  profiles_.GetSupport = GetSupport;
  profiles_.Apply = [](uint8_t option) { return Get().ApplyProfile(option); };
  profiles_.GetCurrent = [](uint8_t* option) {
    *option = Get().profile_option_;
    return EFI_SUCCESS;
  };
  LoadProfile();

  clocks_ = kRatedClocks;
  clocks_.memory_mb = NumberSetting(u"memory_mb", MeasureInstalledMemory().ValueOr(0) / kMiB);
  if (const Profile* profile = FindProfile(profile_option_)) clocks_.memory_mhz = profile->mhz;

  using uefi::InstalledProtocol;
  installed_.push_back(TRY(InstalledProtocol::Install(clocks_)));
  installed_.push_back(TRY(InstalledProtocol::Install(brand_)));
  installed_.push_back(TRY(InstalledProtocol::Install(dimms_)));
  installed_.push_back(TRY(InstalledProtocol::Install(profiles_)));
  installed_.push_back(TRY(InstalledProtocol::Install(link_)));
  return EFI_SUCCESS;
}

EFI_STATUS Inventory::DescribeDimm(uint32_t slot, DimmInfoRecord& record) const {
  if (slot >= kModuleCount) return EFI_NOT_FOUND;
  SetText(record.module, kModuleName);
  record.size_mb = clocks_.memory_mb / kModuleCount;
  record.speed_mhz = clocks_.memory_mhz;
  return EFI_SUCCESS;
}

// The memory runs with it from the next start on.
EFI_STATUS Inventory::ApplyProfile(uint8_t option) {
  TRY(uefi::WriteVariable({kChosenProfile, kSettingsVendor}, uefi::kStored, BytesOf(option)));
  LoadProfile();
  return EFI_SUCCESS;
}

void Inventory::LoadProfile() {
  const Bytes stored = SettingBytes(kChosenProfile).value_or(Bytes());
  const Profile* profile = stored.empty() ? nullptr : FindProfile(stored.front());
  profile_option_ = profile != nullptr ? stored.front() : MemoryProfileProtocol::kNoOption;
  SetText(profiles_.name, profile != nullptr ? profile->name : u"");
}

}  // namespace vorq::board
