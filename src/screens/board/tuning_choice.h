// The tuning choice of Kiv Mode, which stands for two of the overclocking settings. All changes go
// to the variable cache, and none is made while either variable is missing from it.
#pragma once

#include <cstdint>
#include <optional>

#include "uefi/hardware.h"

namespace vorq::engine {
struct Values;
}  // namespace vorq::engine

namespace vorq::screens {

enum class KivTuningChoice : uint8_t { PowerSaving, Normal, Optimal, Customized };

// The neighbours among the choices that the user can make on this platform, whose processor
// `hardware` tells.
KivTuningChoice NextTuningChoice(KivTuningChoice choice, uefi::Hardware& hardware);
KivTuningChoice PreviousTuningChoice(KivTuningChoice choice, uefi::Hardware& hardware);

// One for each session. It works on the cache of `values`, which outlives it.
class KivModeSetting {
 public:
  explicit KivModeSetting(engine::Values& values) : values_(values) {}

  KivTuningChoice GetKivModeSetting();
  // A new choice also changes its settings, and asks for a reset.
  void SetKivModeSetting(KivTuningChoice choice);
  // Makes the choice Customized when its settings were changed elsewhere.
  void SyncKivModeSetting();
  // Takes the settings as they are to be those of the choice.
  void RememberOcmrSettings();

 private:
  struct Settings {
    uint8_t power_saving;
    uint8_t automatic_tuning;

    bool operator==(const Settings&) const = default;
  };

  std::optional<Settings> ReadSettings();

  engine::Values& values_;
  std::optional<Settings> remembered_;
};

}  // namespace vorq::screens
