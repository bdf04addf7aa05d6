// What the board's drivers measure and know about the machine. Any of them may be missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "base/status.h"

namespace vorq {

struct BoardClockProtocol {
  static constexpr EFI_GUID kGuid = "C95F8BD2-6C07-488D-95D3-603597ACFABF"_guid;

  uint32_t cpu_mhz;
  uint32_t reference_tenths_of_mhz;
  uint32_t ratio_thousandths;
  uint32_t memory_mhz;
  uint32_t memory_mb;
};
static_assert(sizeof(BoardClockProtocol) == 20);

enum class SensorId : uint16_t {
  None = 0,
  CpuTemperature = 0x9DE,
  BoardTemperature = 0x9E0,
  CpuFan = 0x9E2,
  ChassisFan = 0x9E4,
  CoreVoltage = 0x9E6,
  Rail3V3 = 0x9E8,
  Rail5V = 0x9EA,
  Rail12V = 0x9EC,
};

struct HardwareSensorProtocol {
  static constexpr EFI_GUID kGuid = "4F52A445-7682-45AB-CEB2-152E0C2DB4E6"_guid;

  int16_t (*GetTenthsOfDegree)(SensorId sensor);
  uint16_t (*GetMillivolts)(SensorId sensor);
  uint16_t (*GetRpm)(SensorId sensor);
};
static_assert(sizeof(HardwareSensorProtocol) == 24);

// Each adjustable supply has this interface under a GUID of its own.
struct VoltageProtocol {
  EFI_STATUS (*GetMillivolts)(uint64_t* millivolts);
};
inline constexpr EFI_GUID kCoreVoltageGuid = "2AE82C66-56F0-47CC-AC88-6413DF3D2B13"_guid;
inline constexpr EFI_GUID kSocVoltageGuid = "6AFC9097-9A43-4BDC-80BF-487167967DB8"_guid;
inline constexpr EFI_GUID kMemoryVoltageGuid = "6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"_guid;

struct DimmInfoRecord {
  char16_t module[52];  // Not terminated when it is full.
  uint64_t size_mb;
  uint64_t speed_mhz;
};
static_assert(offsetof(DimmInfoRecord, size_mb) == 104);
static_assert(sizeof(DimmInfoRecord) == 120);

struct DimmInfoProtocol {
  static constexpr EFI_GUID kGuid = "2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"_guid;

  // Fails for an empty slot.
  EFI_STATUS (*GetDimmInfo)(uint32_t slot, DimmInfoRecord* record);
};

struct CpuBrandRecord {
  const void* reserved[2];
  const char* brand;
};
static_assert(offsetof(CpuBrandRecord, brand) == 16);

struct CpuBrandProtocol {
  static constexpr EFI_GUID kGuid = "F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"_guid;

  EFI_STATUS (*GetCpuInfo)(CpuBrandProtocol* self, size_t processor, const CpuBrandRecord** record);
};

// The overclocking profiles that the memory modules carry. An option is an index into the profiles
// that are offered; the one after the last turns them off.
struct MemoryProfileProtocol {
  static constexpr EFI_GUID kGuid = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;
  static constexpr uint8_t kFirstProfile = 1;
  static constexpr uint8_t kSecondProfile = 2;
  static constexpr uint8_t kNoOption = 255;

  uint8_t (*GetSupport)();  // The profiles that are offered, as bits.
  EFI_STATUS (*Apply)(uint8_t option);
  EFI_STATUS (*GetCurrent)(uint8_t* option);
  char16_t name[64];  // Of the current profile.
};
static_assert(offsetof(MemoryProfileProtocol, name) == 24);

struct ChipsetLinkRecord {
  static constexpr uint8_t kNoBridge = 0xFF;

  uint8_t reserved[29];
  uint8_t bridge;  // Which of the processor's root ports the chipset hangs on.
};

struct ChipsetLinkProtocol {
  static constexpr EFI_GUID kGuid = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;

  uint8_t reserved[24];
  const ChipsetLinkRecord* link;
};
static_assert(offsetof(ChipsetLinkProtocol, link) == 24);

}  // namespace vorq
