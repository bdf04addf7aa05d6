#include "reference_board/sensors/sensors.h"

#include <cstdlib>

#include "reference_board/common/fan_drive.h"
#include "reference_board/common/settings.h"

namespace vorq::board {
namespace {

// In readings.
constexpr int kDriftPeriod = 180;
constexpr int kJitterPeriod = 7;
constexpr int kJitterShare = 8;

constexpr uint64_t kUsualSocMillivolts = 1050;
constexpr uint64_t kUsualMemoryMillivolts = 1200;

// From -swing to swing and back.
int Triangle(int step, int period, int swing) {
  return swing - 2 * swing * std::abs(2 * (step % period) - period) / period;
}

EFI_STATUS Answer(uint64_t* millivolts, uint64_t value) {
  *millivolts = value;
  return EFI_SUCCESS;
}

}  // namespace

struct Sensors::Source {
  SensorId sensor;
  StringView setting;
  int usual;
  int swing;
};

EFI_STATUS Sensors::Start() {
  sensors_ = {
      [](SensorId sensor) { return static_cast<int16_t>(Get().Read(sensor)); },
      [](SensorId sensor) { return static_cast<uint16_t>(Get().Read(sensor)); },
      [](SensorId sensor) { return static_cast<uint16_t>(Get().ReadFan(sensor)); },
  };
  core_ = {[](uint64_t* out) { return Answer(out, Get().Read(SensorId::CoreVoltage)); }};
  soc_ = {[](uint64_t* out) {
    return Answer(out, NumberSetting(u"soc_voltage", kUsualSocMillivolts));
  }};
  memory_ = {[](uint64_t* out) {
    return Answer(out, NumberSetting(u"memory_voltage", kUsualMemoryMillivolts));
  }};
  using uefi::InstalledProtocol;
  installed_.push_back(TRY(InstalledProtocol::Install(sensors_)));
  installed_.push_back(TRY(InstalledProtocol::Install(kCoreVoltageGuid, &core_)));
  installed_.push_back(TRY(InstalledProtocol::Install(kSocVoltageGuid, &soc_)));
  installed_.push_back(TRY(InstalledProtocol::Install(kMemoryVoltageGuid, &memory_)));
  return EFI_SUCCESS;
}

int Sensors::Read(SensorId sensor) {
  static constexpr Source kSources[] = {
      {SensorId::CpuTemperature, u"cpu_temperature", 470, 50},
      {SensorId::BoardTemperature, u"board_temperature", 320, 10},
      {SensorId::CoreVoltage, u"core_voltage", 1200, 24},
      {SensorId::Rail3V3, u"rail_3v3", 3312, 16},
      {SensorId::Rail5V, u"rail_5v", 5040, 24},
      {SensorId::Rail12V, u"rail_12v", 12096, 48},
  };
  for (const Source& source : kSources) {
    if (source.sensor == sensor) return Drift(source);
  }
  return 0;
}

int Sensors::ReadFan(SensorId sensor) {
  static constexpr Source kFans[] = {
      {SensorId::CpuFan, u"cpu_fan", 1240, 16},
      {SensorId::ChassisFan, u"chassis_fan", 860, 16},
  };
  for (size_t fan = 0; fan < std::size(kFans); ++fan) {
    Source source = kFans[fan];
    if (source.sensor != sensor) continue;
    if (const auto* drive = uefi::FindProtocol<FanDriveProtocol>()) {
      source.usual = static_cast<int>(drive->Rpm(fan, Read(SensorId::CpuTemperature)));
      source.swing = 0;
    }
    return Drift(source);
  }
  return 0;
}

int Sensors::Drift(const Source& source) {
  const int step = readings_taken_++;
  const int drifted = source.usual + Triangle(step, kDriftPeriod, source.swing) +
                      Triangle(step, kJitterPeriod, source.swing / kJitterShare);
  return static_cast<int>(NumberSetting(source.setting, drifted));
}

}  // namespace vorq::board
