// One fan's curves, in the form in which other drivers get them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorq {

enum class FanProfile : uint32_t { Standard = 0, Silent = 1, Turbo = 2, Manual = 3, FullSpeed = 4 };

// x is the temperature in degrees and y the duty, from 0 to 255. In a copy that is handed to a
// chart or an editor, both are pixels.
struct FanCurve {
  static constexpr size_t kPoints = 5;

  std::array<int32_t, kPoints> x;
  std::array<int32_t, kPoints> y;

  friend bool operator==(const FanCurve&, const FanCurve&) = default;
};

struct FanCurveBlock {
  uint32_t fan_id;
  FanProfile profile;
  // 0 programs a preset from three points, any other value from two. It is also the control type:
  // 0 DC, 1 PWM, 2 no choice.
  uint32_t programming_form;
  uint8_t offers_fan_off;
  uint8_t fan_off;
  uint8_t reserved[2];
  FanCurve standard;
  FanCurve turbo;
  FanCurve silent;
  FanCurve full_speed;
  FanCurve manual;
  uint32_t first_manual_temperature;
  uint32_t lowest_duty;

  // Null for a number that is no profile.
  constexpr const FanCurve* CurveOf(FanProfile wanted) const {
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

static_assert(sizeof(FanCurveBlock) == 224);
static_assert(offsetof(FanCurveBlock, fan_off) == 13);
static_assert(offsetof(FanCurveBlock, standard) == 16);
static_assert(offsetof(FanCurveBlock, manual) == 176);
static_assert(offsetof(FanCurveBlock, lowest_duty) == 220);

}  // namespace vorq
