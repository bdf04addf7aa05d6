#include "screens/board/tuning_choice.h"

#include <algorithm>
#include <utility>

#include "contracts/setup_variable.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "screens/board/platform_code.h"
#include "uefi/chipset.h"

namespace vorq::screens {
namespace {

using enum KivTuningChoice;

constexpr uint8_t kPlatformsWithoutPowerSaving[] = {3, 4, 5};

KivTuningChoice FirstChoice(uefi::Hardware& hardware) {
  const bool skips = std::ranges::count(kPlatformsWithoutPowerSaving, GetPlatformCode()) != 0 ||
                     uefi::IsCpuFamily17hModel08h(hardware);
  return skips ? Normal : PowerSaving;
}

// These two are null and empty when the variable is missing or too short.
uint8_t* FindStoredChoice(engine::VariableCache& cache) {
  const MutableByteView setup =
      cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  return setup.size() > SetupVariable::kTuningChoice ? &setup[SetupVariable::kTuningChoice]
                                                     : nullptr;
}

MutableByteView FindTuningVariable(engine::VariableCache& cache) {
  const MutableByteView tuning =
      cache.FindCachedVariable(TuningVariable::kName, TuningVariable::kGuid);
  return tuning.size() > TuningVariable::kPowerSaving ? tuning : MutableByteView();
}

}  // namespace

KivTuningChoice NextTuningChoice(KivTuningChoice choice, uefi::Hardware& hardware) {
  if (choice >= Optimal) return FirstChoice(hardware);
  return static_cast<KivTuningChoice>(std::to_underlying(choice) + 1);
}

KivTuningChoice PreviousTuningChoice(KivTuningChoice choice, uefi::Hardware& hardware) {
  if (choice <= FirstChoice(hardware)) return Optimal;
  return static_cast<KivTuningChoice>(std::to_underlying(choice) - 1);
}

KivTuningChoice KivModeSetting::GetKivModeSetting() {
  const uint8_t* stored = FindStoredChoice(values_.cache);
  return stored != nullptr ? std::min(KivTuningChoice{*stored}, Customized) : Normal;
}

void KivModeSetting::SetKivModeSetting(KivTuningChoice choice) {
  uint8_t* stored = FindStoredChoice(values_.cache);
  const MutableByteView tuning = FindTuningVariable(values_.cache);
  if (stored == nullptr || tuning.empty() || *stored == std::to_underlying(choice)) return;
  *stored = std::to_underlying(choice);
  values_.RequestReset();
  if (choice == Customized) return;
  tuning[TuningVariable::kPowerSaving] = choice == PowerSaving ? 1 : 0;
  tuning[TuningVariable::kAutomaticTuning] = choice == Optimal ? 1 : 0;
  RememberOcmrSettings();
}

void KivModeSetting::SyncKivModeSetting() {
  const std::optional<Settings> settings = ReadSettings();
  uint8_t* stored = FindStoredChoice(values_.cache);
  if (!settings || stored == nullptr) return;
  if (!remembered_) remembered_ = settings;
  if (settings != remembered_) *stored = std::to_underlying(Customized);
}

void KivModeSetting::RememberOcmrSettings() {
  if (const std::optional<Settings> settings = ReadSettings()) remembered_ = settings;
}

std::optional<KivModeSetting::Settings> KivModeSetting::ReadSettings() {
  const ByteView tuning = FindTuningVariable(values_.cache);
  if (tuning.empty()) return std::nullopt;
  return Settings{tuning[TuningVariable::kPowerSaving], tuning[TuningVariable::kAutomaticTuning]};
}

}  // namespace vorq::screens
