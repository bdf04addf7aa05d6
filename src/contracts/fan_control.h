// What the fan control shares with a board: the chip's registers, the settings and the calibration.
#pragma once

#include "base/guid.h"
#include "base/status.h"
#include "contracts/fan_curve.h"

namespace vorq {

enum class FanId : uint32_t { Cpu = 14, Chassis = 15 };
inline constexpr FanId kFans[] = {FanId::Cpu, FanId::Chassis};

constexpr uint8_t IndexOf(FanId fan) { return fan == FanId::Cpu ? 0 : 1; }

// The tables in use. The driver installs them on a new handle whenever it has rebuilt them.
struct LiveFanTablesProtocol {
  static constexpr EFI_GUID kGuid = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

  FanTable fans[std::size(kFans)];
};
static_assert(sizeof(LiveFanTablesProtocol) == 448);

// ---- The chip

struct FanRegisterProtocol {
  static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

  void* reserved[4];
  EFI_STATUS (*Read)(uint8_t bank, uint8_t index, uint8_t* value);
  EFI_STATUS (*Write)(uint8_t bank, uint8_t index, uint8_t value);
};
static_assert(offsetof(FanRegisterProtocol, Read) == 32);

struct FanRegister {
  uint8_t bank;
  uint8_t first;   // The CPU fan's.
  uint8_t stride;  // From one fan's to the next one's.

  constexpr uint8_t Of(FanId fan) const {
    return static_cast<uint8_t>(first + stride * IndexOf(fan));
  }
};

namespace fan_register {

inline constexpr FanRegister kControl{0, 0x60, 8};
inline constexpr FanRegister kStartTemperature{0, 0x61, 8};
inline constexpr FanRegister kFullTemperature{0, 0x62, 8};
inline constexpr FanRegister kStartDuty{0, 0x63, 8};
inline constexpr FanRegister kSlope{0, 0x64, 8};  // Eighths of a duty step for each degree.
inline constexpr FanRegister kSlopeOptions{0, 0x65, 8};
inline constexpr FanRegister kKneeTemperature{2, 0x10, 16};
inline constexpr FanRegister kKneeSlope{2, 0x11, 16};  // What the slope gains at the knee.
// A curve is written with these three cleared.
inline constexpr FanRegister kKneeOptions{2, 0x13, 16};
inline constexpr FanRegister kSecondKnee{2, 0x15, 16};
inline constexpr FanRegister kThirdKnee{2, 0x19, 16};
inline constexpr FanRegister kMode{0, 21, 1};
inline constexpr FanRegister kLoad{0, 10, 0};

// Switches on the curve control, the knee, the mode and the load.
inline constexpr uint8_t kEnable = 0x80;
inline constexpr uint8_t kSlopeMask = 0x7F;
inline constexpr int kSlopeUnit = 8;

}  // namespace fan_register

inline constexpr int32_t kFullDuty = 255;

// ---- Variables under the GUID of `Setup`. Arrays of two hold the value for DC, then for PWM.

enum class FanControl : uint8_t { FullSpeed = 0, Detect = 1, Pwm = 2, Dc = 3 };

struct ZuvoSettings {
  static constexpr char16_t kName[] = u"Zuvo";

  // Duties are in percent.
  struct ManualCurve {
    uint8_t upper_temperature;
    uint8_t upper_duty;
    uint8_t middle_temperature[2];
    uint8_t middle_duty[2];
    uint8_t lower_temperature[2];
    uint8_t lower_duty[2];
  };
  struct Fan {
    FanControl control;
    uint8_t profile;
    uint8_t reserved[2];
    uint8_t speed_limit;  // Hundreds of revolutions a minute above 100.
    ManualCurve manual;
  };

  constexpr Fan& Of(FanId fan) { return fan == FanId::Cpu ? cpu : chassis; }

  Fan cpu;
  uint8_t reserved[3];
  Fan chassis;
  uint8_t chassis_fan_off;
};
static_assert(sizeof(ZuvoSettings) == 34);
static_assert(offsetof(ZuvoSettings, chassis) == 18);

struct ZuvoCurveConfig {
  static constexpr char16_t kName[] = u"ZuvoConfig";

  struct BaseCurve {
    uint8_t temperature[DutyCurve::kPoints];
    uint8_t duty[DutyCurve::kPoints - 1];  // The last point is at full duty.
  };

  BaseCurve base[std::size(kFans)][2];
  uint8_t lowering[2][DutyCurve::kPoints];
  uint8_t raising[2][DutyCurve::kPoints];
};
static_assert(sizeof(ZuvoCurveConfig) == 56);

struct SetupHwmFeatures {
  static constexpr char16_t kName[] = u"SetupHWMFeatures";

  constexpr bool IsPwm(FanId fan) const { return (fan == FanId::Cpu ? cpu : chassis) == 1; }

  uint8_t cpu;
  uint8_t reserved;
  uint8_t chassis;
  uint8_t others[4];
};
static_assert(sizeof(SetupHwmFeatures) == 7);

// ---- Calibration. The board answers a null interface of this GUID by writing both variables.

inline constexpr EFI_GUID kFanCalibrationRequestGuid = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;

struct FanCalibrateData {
  static constexpr char16_t kName[] = u"FanCalibrateData";
  static constexpr EFI_GUID kGuid = "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid;

  uint8_t lowest_percent[std::size(kFans)];
};

struct FanCalibrateFlag {
  static constexpr char16_t kName[] = u"FanCalibrateFlag";

  enum class Drive : uint32_t { None = 0, Pwm = 1, Dc = 2 };

  Drive measured_with[std::size(kFans)];
};

}  // namespace vorq
