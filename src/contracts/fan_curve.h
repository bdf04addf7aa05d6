// One fan's curves, in the form in which other drivers get them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorq {

enum class FanProfile : uint32_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

// Temperatures are in degrees, and duties go from 0 to 255.
struct DutyCurve {
  static constexpr size_t kPoints = 5;

  std::array<int32_t, kPoints> temperature;
  std::array<int32_t, kPoints> duty;

  friend bool operator==(const DutyCurve&, const DutyCurve&) = default;
};

// The same curve in the pixels of a chart.
struct FanCurve {
  static constexpr size_t kPoints = DutyCurve::kPoints;

  std::array<int32_t, kPoints> x;
  std::array<int32_t, kPoints> y;

  friend bool operator==(const FanCurve&, const FanCurve&) = default;
};

template <typename Curve>
struct FanCurves {
  uint32_t fan_id;
  FanProfile profile;
  // 0 programs a preset from three points, any other value from two. It is also the control type:
  // 0 DC, 1 PWM, 2 no choice.
  uint32_t programming_form;
  uint8_t offers_fan_off;
  uint8_t fan_off;
  uint8_t reserved[2];
  Curve standard;
  Curve turbo;
  Curve silent;
  Curve full_speed;
  Curve manual;
  uint32_t first_manual_temperature;
  uint32_t lowest_duty;

  // Null for a number that is no profile.
  constexpr const Curve* CurveOf(FanProfile wanted) const {
    switch (wanted) {
      case FanProfile::Standard: return &standard;
      case FanProfile::Silent: return &silent;
      case FanProfile::Turbo: return &turbo;
      case FanProfile::Manual: return &manual;
      case FanProfile::FullSpeed: return &full_speed;
    }
    return nullptr;
  }
};

// What other drivers get, and what a chart or an editor is handed.
using FanTable = FanCurves<DutyCurve>;
struct FanCurveBlock : FanCurves<FanCurve> {};

static_assert(sizeof(FanTable) == 224);
static_assert(offsetof(FanTable, fan_off) == 13);
static_assert(offsetof(FanTable, standard) == 16);
static_assert(offsetof(FanTable, manual) == 176);
static_assert(offsetof(FanTable, lowest_duty) == 220);

}  // namespace vorq
