// The board's readings, as numbers and as texts. Each provider is looked up when it is needed.
#pragma once

#include <optional>

#include "base/guid.h"
#include "base/text.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::screens {

enum class BoardSensor : uint8_t {
  CpuClock = 0,          // MHz
  ReferenceClock = 1,    // Tenths of a MHz
  CoreRatio = 2,         // Thousandths
  CoreVoltage = 3,       // mV
  CpuTemperature = 4,    // Degrees
  BoardTemperature = 5,  // Degrees
  MemoryClock = 7,       // MHz
  MemoryVoltage = 8,     // mV
  MemorySize = 10,       // MB
  Rail12V = 11,          // mV
  Rail5V = 12,
  Rail3V3 = 13,
  CpuFan = 14,  // RPM
  ChassisFan = 15,
  LastFan = 19,  // This board has no headers for the fans after the second.
};

// 0 without a provider.
int64_t ReadBoardSensor(BoardSensor sensor);
uint64_t ReadSupplyMillivolts(const EFI_GUID& provider);

enum class BoardValue : uint8_t {
  ModelAndVersion = 0,
  CpuName = 1,
  CpuClock = 2,
  ReferenceClock = 3,
  CoreRatio = 4,
  CoreVoltage = 5,
  CpuTemperature = 6,
  BoardTemperature = 7,
  MemorySummary = 8,
  MemoryClock = 9,
  MemoryVoltage = 10,
  UnmeasuredVoltage = 11,
  MemorySize = 12,
  Rail3V3 = 13,
  Rail5V = 14,
  Rail12V = 15,
  CpuFan = 16,
  ChassisFan = 17,
  LastFan = 21,
};

struct BoardReading {
  String text;  // In the warning colour when the value is out of its normal range.
  int64_t rpm = 0;
};

// Nothing while the board's settings are not in `cache`.
std::optional<BoardReading> FormatBoardValue(engine::VariableCache& cache, BoardValue value);

inline constexpr uint32_t kDimmLines = 2;
String FormatDimmLine(uint32_t slot);

}  // namespace vorq::screens
