#include "screens/zuvo/fan_units.h"

#include "contracts/fan_control.h"

namespace vorq::screens {
namespace {

constexpr int32_t kChartDegrees = 100;

// value * to / from, to the nearest; a half goes up.
int32_t Rescale(int32_t value, int32_t to, int32_t from) {
  return (2 * value * to + from) / (2 * from);
}

}  // namespace

int32_t DutyOfPercent(int32_t percent) { return Rescale(percent, kFullDuty, kFullPercent); }

int32_t PercentOfDuty(int32_t duty) { return Rescale(duty, kFullPercent, kFullDuty); }

FanCurve CurveValuesToPoints(const DutyCurve& curve, gfx::Size plane) {
  FanCurve points{};
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    points.x[i] = Rescale(curve.temperature[i], plane.width, kChartDegrees);
    points.y[i] = Rescale(kFullPercent - PercentOfDuty(curve.duty[i]), plane.height, kFullPercent);
  }
  return points;
}

DutyCurve CurvePointsToValues(const FanCurve& points, gfx::Size plane) {
  DutyCurve curve{};
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    curve.temperature[i] = Rescale(points.x[i], kChartDegrees, plane.width);
    curve.duty[i] = DutyOfPercent(Rescale(plane.height - points.y[i], kFullPercent, plane.height));
  }
  return curve;
}

FanCurveBlock CurveValuesToAllPoints(const FanTable& table, gfx::Size plane) {
  return {{
      .fan_id = table.fan_id,
      .profile = table.profile,
      .programming_form = table.programming_form,
      .offers_fan_off = table.offers_fan_off,
      .fan_off = table.fan_off,
      .reserved = {},
      .standard = CurveValuesToPoints(table.standard, plane),
      .turbo = CurveValuesToPoints(table.turbo, plane),
      .silent = CurveValuesToPoints(table.silent, plane),
      .full_speed = CurveValuesToPoints(table.full_speed, plane),
      .manual = CurveValuesToPoints(table.manual, plane),
      .first_manual_temperature = table.first_manual_temperature,
      .lowest_duty = table.lowest_duty,
  }};
}

}  // namespace vorq::screens
