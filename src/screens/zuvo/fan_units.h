// Between duties and percent, and between curves and the pixels of a chart. A chart has 0 to 100
// degrees from left to right, and 100 to 0 percent from top to bottom.
#pragma once

#include "contracts/fan_curve.h"
#include "gfx/geometry.h"

namespace vorq::screens {

inline constexpr int32_t kFullPercent = 100;

int32_t DutyOfPercent(int32_t percent);
int32_t PercentOfDuty(int32_t duty);

FanCurve CurveValuesToPoints(const DutyCurve& curve, gfx::Size plane);
DutyCurve CurvePointsToValues(const FanCurve& points, gfx::Size plane);
FanCurveBlock CurveValuesToAllPoints(const FanTable& table, gfx::Size plane);

}  // namespace vorq::screens
