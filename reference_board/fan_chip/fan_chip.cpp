#include "reference_board/fan_chip/fan_chip.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "reference_board/common/log.h"
#include "uefi/variable.h"

namespace vorq::board {
namespace {

namespace reg = fan_register;

constexpr int32_t kTenthsPerDegree = 10;
constexpr uint32_t kTopSpeed[] = {2200, 1400};
// The duties at which these fans just keep turning.
constexpr FanCalibrateData kStallPercent{{16, 28}};

struct ResetValue {
  FanRegister target;
  uint8_t value;
};

constexpr ResetValue kResetCurve[] = {
    {reg::kControl, reg::kEnable},
    {reg::kStartTemperature, 30},
    {reg::kFullTemperature, 70},
    {reg::kStartDuty, 75},
    {reg::kSlope, 36},
};

// The board detects no fan's type, so a fan is measured as PWM only when it is set so.
FanCalibrateFlag::Drive DriveOf(const ZuvoSettings::Fan& fan) {
  using enum FanCalibrateFlag::Drive;
  return fan.control == FanControl::Pwm ? Pwm : Dc;
}

EFI_STATUS Calibrate() {
  const ZuvoSettings settings =
      TRY(uefi::ReadVariableAs<ZuvoSettings>({ZuvoSettings::kName, SetupVariable::kGuid}));
  const FanCalibrateFlag flag{{DriveOf(settings.cpu), DriveOf(settings.chassis)}};
  TRY(uefi::WriteVariable({FanCalibrateData::kName, FanCalibrateData::kGuid}, uefi::kStored,
                          BytesOf(kStallPercent)));
  return uefi::WriteVariable({FanCalibrateFlag::kName, SetupVariable::kGuid}, uefi::kStored,
                             BytesOf(flag));
}

}  // namespace

EFI_STATUS FanChip::Start() {
  for (const FanId fan : kFans) {
    for (const auto& [target, value] : kResetCurve) registers_[target.bank][target.Of(fan)] = value;
  }
  installed_access_ = TRY(uefi::InstalledProtocol::Install(access_));
  installed_drive_ = TRY(uefi::InstalledProtocol::Install(drive_));
  calibration_requested_ = TRY(uefi::ProtocolWatch::Create(
      kFanCalibrationRequestGuid, [] { Log(u"fan calibration: %r", Calibrate()); }));
  return EFI_SUCCESS;
}

int32_t FanChip::DutyAt(FanId fan, int32_t degrees) const {
  const auto value = [&](FanRegister source) -> int32_t {
    return registers_[source.bank][source.Of(fan)];
  };
  if ((value(reg::kControl) & reg::kEnable) == 0 && degrees < value(reg::kControl)) return 0;
  if (degrees >= value(reg::kFullTemperature)) return kFullDuty;
  const int32_t slope = value(reg::kSlope) & reg::kSlopeMask;
  int32_t rise = slope * std::max(degrees - value(reg::kStartTemperature), 0);
  if ((value(reg::kKneeSlope) & reg::kEnable) != 0) {
    // The sum wraps, which is how a curve gets flatter at its knee.
    const int32_t second_slope = (slope + value(reg::kKneeSlope)) & reg::kSlopeMask;
    rise += (second_slope - slope) * std::max(degrees - value(reg::kKneeTemperature), 0);
  }
  return std::clamp(value(reg::kStartDuty) + rise / reg::kSlopeUnit, 0, kFullDuty);
}

EFI_STATUS FanChip::Read(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= kBanks || value == nullptr) return EFI_INVALID_PARAMETER;
  *value = Get().registers_[bank][index];
  return EFI_SUCCESS;
}

EFI_STATUS FanChip::Write(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  Get().registers_[bank][index] = value;
  Log(u"fan chip %d:%02X = %02X", bank, index, value);
  return EFI_SUCCESS;
}

uint32_t FanChip::Rpm(size_t fan, int32_t cpu_tenths) {
  if (fan >= std::size(kFans)) return 0;
  const int32_t duty = Get().DutyAt(kFans[fan], cpu_tenths / kTenthsPerDegree);
  return kTopSpeed[fan] * static_cast<uint32_t>(duty) / kFullDuty;
}

}  // namespace vorq::board
