#include "screens/zuvo/fan_programming.h"

#include <algorithm>

#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::screens {
namespace {

namespace reg = fan_register;

constexpr int32_t kSteepestSlope = reg::kSlopeMask;

constexpr uint64_t kPwmSelectRegister = 0xFEC30000;
constexpr uint64_t kDcSupplyRegister = 0xFEC30008;
constexpr uint32_t kChassisLine = 1U << 3;

struct CurvePoint {
  int32_t temperature;
  int32_t duty;
};

CurvePoint PointOf(const DutyCurve& curve, size_t index) {
  return {curve.temperature[index], curve.duty[index]};
}

// The chip knows neither a falling segment nor a vertical one.
int32_t Slope(CurvePoint from, CurvePoint to) {
  if (to.temperature <= from.temperature) return kSteepestSlope;
  const int32_t slope =
      (to.duty - from.duty) * reg::kSlopeUnit / (to.temperature - from.temperature);
  return std::clamp(slope, 0, kSteepestSlope);
}

// One fan's registers. The interface's results tell nothing that could be acted on.
class FanChannel {
 public:
  FanChannel(const FanRegisterProtocol& chip, FanId fan) : chip_(chip), fan_(fan) {}

  void WriteFanPresetCurve(CurvePoint start, CurvePoint knee, int32_t full_temperature) const {
    const int32_t slope = Slope(start, knee);
    Write(reg::kKneeSlope, 0);
    WritePresetStart(start, full_temperature, slope);
    WriteKnee(knee, Slope(knee, {full_temperature, kFullDuty}) - slope);
    Load();
  }

  void WriteFanPresetCurveShort(CurvePoint start, int32_t full_temperature) const {
    WritePresetStart(start, full_temperature, Slope(start, {full_temperature, kFullDuty}));
    WriteKneeSlope(0);
    Load();
  }

  void WriteFanManualCurve(CurvePoint start, CurvePoint knee, CurvePoint end) const {
    int32_t slope = Slope(start, knee);
    int32_t gain = Slope(knee, end) - slope;
    // A curve that flattens at the knee becomes one straight segment.
    if (gain < 0 && end.temperature > start.temperature) {
      slope = Slope(start, end);
      gain = 0;
    }
    Write(reg::kKneeSlope, 0);
    WriteRange(start, end.temperature);
    Write(reg::kSlope, (Read(reg::kSlope) & ~reg::kSlopeMask) | slope);
    WriteKnee(knee, gain);
    Load();
  }

  void SetFanFullSpeed() const {
    Write(reg::kControl, reg::kEnable);
    Write(reg::kStartDuty, kFullDuty);
    WriteKneeSlope(0);
  }

  void Write(FanRegister target, int32_t value) const {
    static_cast<void>(chip_.Write(target.bank, target.Of(fan_), static_cast<uint8_t>(value)));
  }

 private:
  uint8_t Read(FanRegister source) const {
    uint8_t value = 0;
    static_cast<void>(chip_.Read(source.bank, source.Of(fan_), &value));
    return value;
  }

  void WriteRange(CurvePoint start, int32_t full_temperature) const {
    Write(reg::kStartTemperature, start.temperature);
    Write(reg::kFullTemperature, full_temperature);
    Write(reg::kStartDuty, start.duty);
  }

  void WritePresetStart(CurvePoint start, int32_t full_temperature, int32_t slope) const {
    Write(reg::kControl, reg::kEnable);
    WriteRange(start, full_temperature);
    Write(reg::kSlope, slope);
    Write(reg::kSlopeOptions, 0);
  }

  void WriteKnee(CurvePoint knee, int32_t gain) const {
    Write(reg::kKneeTemperature, knee.temperature);
    Write(reg::kKneeOptions, 0);
    WriteKneeSlope(gain | reg::kEnable);
  }

  void WriteKneeSlope(int32_t value) const {
    Write(reg::kKneeSlope, value);
    Write(reg::kSecondKnee, 0);
    Write(reg::kThirdKnee, 0);
  }

  void Load() const {
    Write(reg::kMode, Read(reg::kMode) | reg::kEnable);
    Write(reg::kLoad, Read(reg::kLoad) | reg::kEnable);
    Write(reg::kLoad, Read(reg::kLoad) & ~reg::kEnable);
  }

  const FanRegisterProtocol& chip_;
  FanId fan_;
};

void SetChassisLine(uefi::Hardware& hardware, uint64_t address, bool set) {
  const uint32_t others = hardware.ReadMmio32(address) & ~kChassisLine;
  hardware.WriteMmio32(address, set ? others | kChassisLine : others);
}

}  // namespace

void ProgramFanCurve(const FanTable& table, FanProfile profile, bool fan_off) {
  const auto* chip = uefi::FindProtocol<FanRegisterProtocol>();
  const DutyCurve* curve = table.CurveOf(profile);
  if (chip == nullptr || curve == nullptr) return;
  const FanChannel fan(*chip, FanId{table.fan_id});
  if (profile == FanProfile::FullSpeed) {
    fan.SetFanFullSpeed();
  } else if (profile == FanProfile::Manual) {
    const CurvePoint lower = PointOf(*curve, 1);
    fan.WriteFanManualCurve(lower, PointOf(*curve, 2), PointOf(*curve, 3));
    // Without its enable bit, the control register holds the temperature at which the fan stops.
    fan.Write(reg::kControl, fan_off ? lower.temperature : reg::kEnable);
  } else if (table.programming_form == 0) {
    fan.WriteFanPresetCurve(PointOf(*curve, 0), PointOf(*curve, 1), curve->temperature[2]);
  } else {
    fan.WriteFanPresetCurveShort(PointOf(*curve, 0), curve->temperature[1]);
  }
}

void SwitchChassisDriveLines(uefi::Hardware& hardware, bool pwm) {
  SetChassisLine(hardware, kPwmSelectRegister, pwm);
  if (pwm) SetChassisLine(hardware, kDcSupplyRegister, false);
}

}  // namespace vorq::screens
