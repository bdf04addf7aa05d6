#include "screens/zuvo/fan_tables.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "engine/variable_cache.h"
#include "screens/session/screens.h"
#include "screens/zuvo/fan_programming.h"
#include "screens/zuvo/fan_units.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::screens {
namespace {

using enum FanControlType;

constexpr FanControlType kDrives[] = {Dc, Pwm};
constexpr uint32_t kLowestDuty[] = {51, 153};
constexpr int32_t kPointSpacing = 5;
constexpr DutyCurve kFullSpeedCurve{{0, 100, 100, 100, 100},
                                    {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};

// The points of a manual curve.
enum ManualPoint : uint8_t { kFirst, kLower, kMiddle, kUpper, kLast };

constexpr uint32_t SlotOf(FanControlType type) { return static_cast<uint32_t>(type); }

struct FanTables {
  explicit FanTables(Screens& screens) : hardware(screens.hardware()) {
    for (const FanId fan : kFans) {
      for (const FanControlType type : kDrives) {
        FanTable& table = Of(fan, type);
        table.fan_id = static_cast<uint32_t>(fan);
        table.programming_form = SlotOf(type);
        table.offers_fan_off = fan == FanId::Chassis && type == Pwm ? 1 : 0;
        table.full_speed = kFullSpeedCurve;
        table.lowest_duty = kLowestDuty[SlotOf(type)];
      }
    }
  }

  FanTable& Of(FanId fan, FanControlType type) { return by_type[IndexOf(fan)][SlotOf(type)]; }
  FanTable& Live(FanId fan) { return live.fans[IndexOf(fan)]; }

  // Where the chassis fan's drive lines are switched.
  uefi::Hardware& hardware;
  FanTable by_type[std::size(kFans)][std::size(kDrives)] = {};
  LiveFanTablesProtocol live = {};
  std::vector<uefi::InstalledProtocol> installed;
};

FanTables& Tables(Screens& screens) { return screens.parts.Get<FanTables>(screens); }

// Null when the variable is missing or too short.
template <typename Record>
Record* FindCached(engine::VariableCache& cache) {
  static_assert(alignof(Record) == 1);
  const MutableByteView bytes = cache.FindCachedVariable(Record::kName, SetupVariable::kGuid);
  return bytes.size() >= sizeof(Record) ? reinterpret_cast<Record*>(bytes.data()) : nullptr;
}

template <typename Record>
Result<Record> ReadStored(const EFI_GUID& vendor = SetupVariable::kGuid) {
  return uefi::ReadVariableAs<Record>({Record::kName, vendor});
}

EFI_STATUS Publish(FanTables& tables, const EFI_GUID& guid, void* interface) {
  uefi::InstalledProtocol installed = TRY(uefi::InstalledProtocol::Install(guid, interface));
  tables.installed.push_back(std::move(installed));
  return EFI_SUCCESS;
}

// ---- Building

int32_t DutyOfSetting(uint8_t percent) {
  return DutyOfPercent(std::min<int32_t>(percent, kFullPercent));
}

FanControlType ChooseDrive(FanId fan, FanControl control) {
  if (control > FanControl::Detect) return control == FanControl::Pwm ? Pwm : Dc;
  const Result<SetupHwmFeatures> detected = ReadStored<SetupHwmFeatures>();
  return detected && detected->IsPwm(fan) ? Pwm : Dc;
}

uint32_t LowestDuty(FanId fan, FanControlType type) {
  using Drive = FanCalibrateFlag::Drive;
  const Result<FanCalibrateData> data = ReadStored<FanCalibrateData>(FanCalibrateData::kGuid);
  const Result<FanCalibrateFlag> flag = ReadStored<FanCalibrateFlag>();
  const Drive wanted = type == Pwm ? Drive::Pwm : Drive::Dc;
  if (!data || !flag || flag->measured_with[IndexOf(fan)] != wanted) {
    return kLowestDuty[SlotOf(type)];
  }
  return static_cast<uint32_t>(DutyOfSetting(data->lowest_percent[IndexOf(fan)]));
}

FanProfile ProfileOf(const ZuvoSettings::Fan& settings) {
  if (settings.control == FanControl::FullSpeed) return FanProfile::FullSpeed;
  const FanProfile stored{settings.profile};
  return stored <= FanProfile::Manual ? stored : FanProfile::Standard;
}

void FillPresets(FanTable& table, const ZuvoCurveConfig& config, uint32_t slot) {
  const ZuvoCurveConfig::BaseCurve& base = config.base[IndexOf(FanId{table.fan_id})][slot];
  std::ranges::copy(base.temperature, table.standard.temperature.begin());
  std::ranges::copy(base.duty, table.standard.duty.begin());
  table.standard.duty.back() = kFullDuty;
  table.turbo = table.silent = table.standard;
  for (size_t i = 0; i < DutyCurve::kPoints; ++i) {
    table.turbo.temperature[i] = std::max(base.temperature[i] - config.lowering[slot][i], 0);
    table.silent.temperature[i] += config.raising[slot][i];
  }
}

void FillManualCurve(FanTable& table, const ZuvoSettings::ManualCurve& manual, uint32_t slot) {
  const auto first = static_cast<int32_t>(table.first_manual_temperature);
  table.manual = {
      {first, manual.lower_temperature[slot], manual.middle_temperature[slot],
       manual.upper_temperature, kHighestManualTemperature},
      {static_cast<int32_t>(table.lowest_duty), DutyOfSetting(manual.lower_duty[slot]),
       DutyOfSetting(manual.middle_duty[slot]), DutyOfSetting(manual.upper_duty), kFullDuty},
  };
  ClampFanCurvePoints(table.manual, first);
}

void BuildTablesOfFan(FanTables& tables, FanId fan, ZuvoSettings zuvo,
                      const ZuvoCurveConfig& config) {
  const ZuvoSettings::Fan& settings = zuvo.Of(fan);
  const FanControlType chosen = ChooseDrive(fan, settings.control);
  tables.Of(fan, chosen).lowest_duty = LowestDuty(fan, chosen);
  for (const FanControlType type : kDrives) {
    FanTable& table = tables.Of(fan, type);
    table.profile = ProfileOf(settings);
    if (fan == FanId::Cpu) table.programming_form = SlotOf(Fixed);
    table.fan_off = table.offers_fan_off != 0 ? zuvo.chassis_fan_off : 0;
    FillPresets(table, config, SlotOf(type));
    FillManualCurve(table, settings.manual, SlotOf(type));
  }
  tables.Live(fan) = tables.Of(fan, chosen);
}

// ---- Applying

void StoreManualCurve(ZuvoSettings::ManualCurve& stored, const FanTable& live, uint32_t slot) {
  const auto byte = [](int32_t value) { return static_cast<uint8_t>(value); };
  const auto& [temperature, duty] = live.manual;
  const auto lowest = static_cast<int32_t>(live.lowest_duty);
  stored.lower_temperature[slot] = byte(temperature[kLower]);
  stored.middle_temperature[slot] = byte(temperature[kMiddle]);
  stored.upper_temperature = byte(std::min(temperature[kUpper], kHighestManualTemperature));
  stored.lower_duty[slot] = byte(PercentOfDuty(std::max(duty[kLower], lowest)));
  stored.middle_duty[slot] = byte(PercentOfDuty(duty[kMiddle]));
  stored.upper_duty = byte(
      duty[kUpper] >= lowest ? std::min(PercentOfDuty(duty[kUpper]), kFullPercent) : kFullPercent);
}

}  // namespace

EFI_STATUS BuildFanCurveTables(Screens& screens, engine::VariableCache& cache) {
  const auto* zuvo = FindCached<ZuvoSettings>(cache);
  const auto* config = FindCached<ZuvoCurveConfig>(cache);
  if (zuvo == nullptr || config == nullptr) return EFI_NOT_FOUND;
  FanTables& tables = Tables(screens);
  for (const FanId fan : kFans) BuildTablesOfFan(tables, fan, *zuvo, *config);
  return Publish(tables, LiveFanTablesProtocol::kGuid, &tables.live);
}

const FanTable& LiveFanTable(Screens& screens, FanId fan) { return Tables(screens).Live(fan); }

void ApplyFanProfile(Screens& screens, engine::VariableCache& cache, FanId fan, FanProfile profile,
                     const DutyCurve& manual, FanControlType type, bool fan_off) {
  auto* zuvo = FindCached<ZuvoSettings>(cache);
  if (zuvo == nullptr || FindCached<ZuvoCurveConfig>(cache) == nullptr) return;
  FanTables& tables = Tables(screens);
  if (type == Fixed && fan == FanId::Cpu) tables.Of(fan, Dc).programming_form = SlotOf(Dc);
  if (type == Fixed) type = fan == FanId::Cpu ? Dc : Pwm;
  FanTable& table = tables.Of(fan, type);
  FanTable& live = tables.Live(fan);
  ZuvoSettings::Fan& settings = zuvo->Of(fan);
  const bool offers_fan_off = table.offers_fan_off != 0;

  live.profile = profile;
  if (profile == FanProfile::FullSpeed) {
    settings.control = FanControl::FullSpeed;
  } else {
    settings.control = type == Pwm ? FanControl::Pwm : FanControl::Dc;
    settings.profile = static_cast<uint8_t>(profile);
  }
  if (profile == FanProfile::Manual) {
    if (offers_fan_off) zuvo->chassis_fan_off = live.fan_off = table.fan_off = fan_off ? 1 : 0;
    table.manual = live.manual = manual;
    StoreManualCurve(settings.manual, live, SlotOf(type));
  }
  ProgramFanCurve(table, profile, offers_fan_off && fan_off);
}

void SetFanControlType(Screens& screens, FanId fan, FanControlType type) {
  if (type == Fixed) return;
  FanTables& tables = Tables(screens);
  if (fan == FanId::Chassis) SwitchChassisDriveLines(tables.hardware, type == Pwm);
  tables.Live(fan) = tables.Of(fan, type);
}

void ClampFanCurvePoints(DutyCurve& points, int32_t first_temperature) {
  auto& temperature = points.temperature;
  temperature[kFirst] = first_temperature;
  for (int point = kLower; point <= kLast; ++point) {
    int32_t& value = temperature[static_cast<size_t>(point)];
    value = std::max(value, first_temperature + kPointSpacing * (point - kLower));
  }
  temperature[kLast] = std::min(temperature[kLast], kHighestManualTemperature);
  temperature[kUpper] = std::min(temperature[kUpper], temperature[kLast]);
  temperature[kMiddle] = std::min(temperature[kMiddle], temperature[kUpper] - kPointSpacing);
  temperature[kLower] = std::min(temperature[kLower], temperature[kMiddle] - kPointSpacing);
}

void RequestFanCalibration(Screens& screens) {
  static_cast<void>(Publish(Tables(screens), kFanCalibrationRequestGuid, nullptr));
}

}  // namespace vorq::screens
