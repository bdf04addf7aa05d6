#include "screens/board/board_values.h"

#include "base/build_settings.h"
#include "contracts/board_sensors.h"
#include "contracts/fan_control.h"
#include "contracts/setup_variable.h"
#include "engine/variable_cache.h"
#include "screens/board/text_colours.h"
#include "uefi/protocol.h"

namespace vorq::screens {
namespace {

constexpr int64_t kTenths = 10;
constexpr int64_t kThousandths = 1000;
constexpr size_t kLongestText = 80;

struct NormalRange {
  int64_t lowest = INT64_MIN;
  int64_t highest = INT64_MAX;
};
constexpr NormalRange kCoreVoltageRange = {.highest = 1630};
constexpr NormalRange kMemoryVoltageRange = {.highest = 2000};
constexpr NormalRange k3V3Range = {2970, 3630};
constexpr NormalRange k5VRange = {4500, 5500};
constexpr NormalRange k12VRange = {10'800, 13'200};
constexpr NormalRange kCpuTemperatureRange = {.highest = 84};
constexpr NormalRange kBoardTemperatureRange = {.highest = 59};

// A fan is too slow up to one step more than its limit; with 0, never.
constexpr int64_t kRpmPerLimitStep = 100;

constexpr size_t kBrandLineLength = 38;
constexpr StringView kDimmNames[kDimmLines] = {u"DIMM_A1", u"DIMM_B1"};

int64_t ReadClock(uint32_t BoardClockProtocol::*field) {
  const auto* clocks = uefi::FindProtocol<BoardClockProtocol>();
  return clocks != nullptr ? clocks->*field : 0;
}

template <typename Function>
int64_t ReadChip(Function HardwareSensorProtocol::*function, SensorId sensor) {
  const auto* chip = uefi::FindProtocol<HardwareSensorProtocol>();
  return chip != nullptr ? (chip->*function)(sensor) : 0;
}

String Judged(int64_t value, NormalRange range, StringView text) {
  const bool normal = value >= range.lowest && value <= range.highest;
  return Format(u"%s%s", normal ? u"" : kWarningText, text);
}

String Volts(int64_t millivolts) {
  return Format(u"%d.%03d V", millivolts / kThousandths, millivolts % kThousandths);
}

String Voltage(BoardSensor sensor, NormalRange range) {
  const int64_t millivolts = ReadBoardSensor(sensor);
  return Judged(millivolts, range, Volts(millivolts));
}

String Temperature(BoardSensor sensor, NormalRange range) {
  const int64_t degrees = ReadBoardSensor(sensor);
  return Judged(degrees, range, Format(u"%d°C", degrees));
}

BoardReading Fan(BoardSensor sensor, uint8_t limit) {
  const int64_t rpm = ReadBoardSensor(sensor);
  if (rpm == 0) return {Format(u"%s%s", kGreyText, kAbsent)};
  const int64_t too_slow = limit != 0 ? (limit + 1) * kRpmPerLimitStep : 0;
  return {Judged(rpm, {.lowest = too_slow + 1}, Format(u"%d RPM", rpm)), rpm};
}

String FormatReferenceClock() {
  const int64_t tenths = ReadBoardSensor(BoardSensor::ReferenceClock);
  return Format(u"%d.%d MHz", tenths / kTenths, tenths % kTenths);
}

String Ratio() {
  const int64_t ratio = ReadBoardSensor(BoardSensor::CoreRatio);
  String text = Format(u"%d.%03d", ratio / kThousandths, ratio % kThousandths);
  while (text.back() == u'0') text.pop_back();
  if (text.back() == u'.') text.pop_back();
  return text + u'x';
}

// A long name takes two lines.
String ReadCpuName() {
  auto* provider = uefi::FindProtocol<CpuBrandProtocol>();
  const CpuBrandRecord* record = nullptr;
  if (provider == nullptr || Failed(provider->GetCpuInfo(provider, 0, &record)) ||
      record == nullptr) {
    return u" ";
  }
  String name = EngineSPrintN(kLongestText + 1, u"%a", record->brand);
  const size_t space = name.rfind(u' ', kBrandLineLength - 1);
  if (name.size() >= kBrandLineLength && space != String::npos) name[space] = u'\n';
  return name;
}

std::optional<String> FormatPlainValue(BoardValue value) {
  using Sensor = BoardSensor;
  switch (value) {
    using enum BoardValue;
    case ModelAndVersion:
      return Format(u"%a    BIOS Ver. %a%a", settings::kBoardModel, settings::kVersionMajor,
                    settings::kVersionMinor);
    case CpuName: return ReadCpuName();
    case CpuClock: return Format(u"%d MHz", ReadBoardSensor(Sensor::CpuClock));
    case ReferenceClock: return FormatReferenceClock();
    case CoreRatio: return Ratio();
    case CoreVoltage: return Voltage(Sensor::CoreVoltage, kCoreVoltageRange);
    case CpuTemperature: return Temperature(Sensor::CpuTemperature, kCpuTemperatureRange);
    case BoardTemperature: return Temperature(Sensor::BoardTemperature, kBoardTemperatureRange);
    case MemorySummary:
      return Format(u"%d MB (DDR4 %dMHz)", ReadBoardSensor(Sensor::MemorySize),
                    ReadBoardSensor(Sensor::MemoryClock));
    case MemoryClock: return Format(u"%d MHz", ReadBoardSensor(Sensor::MemoryClock));
    case MemoryVoltage: return Voltage(Sensor::MemoryVoltage, kMemoryVoltageRange);
    case UnmeasuredVoltage: return Volts(0);
    case MemorySize: return Format(u"%d MB", ReadBoardSensor(Sensor::MemorySize));
    case Rail3V3: return Voltage(Sensor::Rail3V3, k3V3Range);
    case Rail5V: return Voltage(Sensor::Rail5V, k5VRange);
    case Rail12V: return Voltage(Sensor::Rail12V, k12VRange);
    default: return std::nullopt;
  }
}

}  // namespace

int64_t ReadBoardSensor(BoardSensor sensor) {
  using Chip = HardwareSensorProtocol;
  switch (sensor) {
    using enum BoardSensor;
    case CpuClock: return ReadClock(&BoardClockProtocol::cpu_mhz);
    case ReferenceClock: return ReadClock(&BoardClockProtocol::reference_tenths_of_mhz);
    case CoreRatio: return ReadClock(&BoardClockProtocol::ratio_thousandths);
    case MemoryClock: return ReadClock(&BoardClockProtocol::memory_mhz);
    case MemorySize: return ReadClock(&BoardClockProtocol::memory_mb);
    case MemoryVoltage: return static_cast<int64_t>(ReadSupplyMillivolts(kMemoryVoltageGuid));
    case CpuTemperature:
      return ReadChip(&Chip::GetTenthsOfDegree, SensorId::CpuTemperature) / kTenths;
    case BoardTemperature:
      return ReadChip(&Chip::GetTenthsOfDegree, SensorId::BoardTemperature) / kTenths;
    case CoreVoltage: return ReadChip(&Chip::GetMillivolts, SensorId::CoreVoltage);
    case Rail12V: return ReadChip(&Chip::GetMillivolts, SensorId::Rail12V);
    case Rail5V: return ReadChip(&Chip::GetMillivolts, SensorId::Rail5V);
    case Rail3V3: return ReadChip(&Chip::GetMillivolts, SensorId::Rail3V3);
    case CpuFan: return ReadChip(&Chip::GetRpm, SensorId::CpuFan);
    case ChassisFan: return ReadChip(&Chip::GetRpm, SensorId::ChassisFan);
    case LastFan: return ReadChip(&Chip::GetRpm, SensorId::None);
  }
  return 0;
}

uint64_t ReadSupplyMillivolts(const EFI_GUID& provider) {
  uint64_t millivolts = 0;
  if (const auto supply = uefi::LocateProtocol<VoltageProtocol>(provider)) {
    static_cast<void>((*supply)->GetMillivolts(&millivolts));
  }
  return millivolts;
}

std::optional<BoardReading> FormatBoardValue(engine::VariableCache& cache, BoardValue value) {
  const Result<ZuvoSettings> zuvo =
      ReadAt<ZuvoSettings>(cache.FindCachedVariable(ZuvoSettings::kName, SetupVariable::kGuid), 0);
  if (!zuvo || cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid).empty()) {
    return std::nullopt;
  }
  if (value == BoardValue::CpuFan) return Fan(BoardSensor::CpuFan, zuvo->cpu.speed_limit);
  if (value == BoardValue::ChassisFan)
    return Fan(BoardSensor::ChassisFan, zuvo->chassis.speed_limit);
  if (value == BoardValue::LastFan) return Fan(BoardSensor::LastFan, zuvo->cpu.speed_limit);
  std::optional<String> text = FormatPlainValue(value);
  if (!text) return std::nullopt;
  return BoardReading{std::move(*text)};
}

String FormatDimmLine(uint32_t slot) {
  if (slot >= kDimmLines) return {};
  const auto* provider = uefi::FindProtocol<DimmInfoProtocol>();
  DimmInfoRecord record = {};
  if (provider == nullptr || Failed(provider->GetDimmInfo(slot, &record))) {
    return LabelledLine(kDimmNames[slot], kAbsent);
  }
  const StringView field(record.module, std::size(record.module));
  const String module = Format(u"%s %dMB %dMHz", field.substr(0, field.find(u'\0')), record.size_mb,
                               record.speed_mhz);
  return LabelledLine(kDimmNames[slot], module).substr(0, kLongestText);
}

}  // namespace vorq::screens
