// The board's own settings, as far as the driver reads or writes them by byte offset, and the forms
// of its formset that the driver treats apart. Every other byte of these variables belongs to the
// board's forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

namespace vorq {

inline constexpr EFI_GUID kSetupFormsetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

// Forms of that formset: the menu, its tabs, and the forms below them that the driver knows.
inline constexpr uint16_t kMenuFormId = 10001;  // It only holds the top-level forms.
inline constexpr uint16_t kPinnyFormId = 10003;
inline constexpr uint16_t kStartFormId = 10004;
inline constexpr uint16_t kUnshownFormId = 10005;
inline constexpr uint16_t kTuningFormId = 10009;
inline constexpr uint16_t kAdvancedFormId = 10010;
inline constexpr uint16_t kMonitorFormId = 10013;
inline constexpr uint16_t kBootFormId = 10015;
inline constexpr uint16_t kToolsFormId = 10017;
inline constexpr uint16_t kExitFormId = 10018;
inline constexpr uint16_t kStateFormId = 10019;  // Holds the board's state, never shown.
inline constexpr uint16_t kDriveSecurityFormId = 10022;
inline constexpr uint16_t kBbsPrioritiesFormId = 10023;
inline constexpr uint16_t kDriverHealthFormId = 10024;
inline constexpr uint16_t kDeviceHealthFormId = 10025;
inline constexpr uint16_t kCpuConfigurationFormId = 10037;
inline constexpr uint16_t kTableFormId = 10082;  // Its texts are a table.
inline constexpr uint16_t kBootConfigurationFormId = 10089;
inline constexpr uint16_t kDramTimingFormId = 10408;
// The vendor of the variables that the screens keep for themselves: the change log, the favourites.
inline constexpr EFI_GUID kSetupScreensGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;

struct SetupVariable {
  static constexpr EFI_GUID kGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;
  static constexpr char16_t kName[] = u"Setup";
  static constexpr size_t kSize = 454;

  static constexpr size_t kFastBoot = 4;
  static constexpr size_t kBootAfterPowerLoss = 5;  // 2: a normal start.
  // Bytes 9 to 37 mirror the state of the security processor.
  static constexpr size_t kSecurityDeviceEnabled = 13;
  static constexpr size_t kSecurityDeviceAbsent = 18;
  // One byte for each bank of hash registers, which holds that bank's bit in its place.
  static constexpr size_t kSupportedHashBanks = 28;
  static constexpr size_t kActiveHashBanks = 33;
  static constexpr size_t kHashBankCount = 5;
  static constexpr size_t kSecurityDeviceDiscrete = 40;
  static constexpr size_t kSataDisabled = 250;
  static constexpr size_t kPostReportDelay = 363;  // 11: until a key is pressed.
  static constexpr size_t kPostReportShown = 364;
  static constexpr size_t kCsmChoice = 436;  // 0 automatic, 1 launch, 2 do not.
  static constexpr size_t kLaunchCsm = 437;  // What the choice comes to: 1 or 2.
  static constexpr size_t kBootDeviceControl = 442;
  static constexpr size_t kNetworkRomPolicy = 443;  // 5 legacy, 6 the UEFI driver.
  static constexpr size_t kStorageRomPolicy = 444;
  static constexpr size_t kVideoRomPolicy = 445;
  static constexpr size_t kOtherRomPolicy = 446;
  static constexpr size_t kStartInKivMode = 450;
  static constexpr size_t kTuningChoice = 451;
  static constexpr size_t kPageAnimationOff = 452;
};

// The overclocking settings. Two of them follow the tuning choice.
struct TuningVariable {
  static constexpr EFI_GUID kGuid = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid;
  static constexpr char16_t kName[] = u"VARSTORE_OCMR_SETTINGS_NAME";

  static constexpr size_t kAutomaticTuning = 15;
  static constexpr size_t kPowerSaving = 20;
};

}  // namespace vorq
