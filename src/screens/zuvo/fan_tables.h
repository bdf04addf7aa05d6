// The fans' curve tables: built from the settings, published, and changed by a choice of profile.
// They are kept with the screens, and so outlive a session.
#pragma once

#include "contracts/fan_control.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::screens {

class Screens;

// Fixed is the CPU fan's: it offers no choice, and a profile drives it as DC.
enum class FanControlType : uint32_t { Dc = 0, Pwm = 1, Fixed = 2 };

inline constexpr int32_t kHighestManualTemperature = 75;

// EFI_NOT_FOUND, and nothing built, unless `Zuvo` and `ZuvoConfig` are in `cache` in full.
EFI_STATUS BuildFanCurveTables(Screens& screens, engine::VariableCache& cache);
// All zero before the first build.
const FanTable& LiveFanTable(Screens& screens, FanId fan);

// Records the choice in the cached `Zuvo` and programs the chip. Only the manual profile uses
// `manual` and `fan_off`.
void ApplyFanProfile(Screens& screens, engine::VariableCache& cache, FanId fan, FanProfile profile,
                     const DutyCurve& manual, FanControlType type, bool fan_off);
// Switches the fan's drive lines, and makes the table of that type the live one.
void SetFanControlType(Screens& screens, FanId fan, FanControlType type);

// Spaces the manual temperatures out between the first and the highest.
void ClampFanCurvePoints(DutyCurve& points, int32_t first_temperature);

// Asks the board to measure the fans' lowest duties. The next build uses what it has found.
void RequestFanCalibration(Screens& screens);

}  // namespace vorq::screens
