#include "screens/board/live_dram.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "contracts/board_sensors.h"
#include "screens/board/board_values.h"
#include "screens/board/dram_registers.h"
#include "screens/board/platform_code.h"
#include "screens/session/session.h"
#include "uefi/hardware.h"
#include "uefi/pci.h"

namespace vorq::screens {
namespace {

using uefi::PciAddress;

// ---- Which controller there is

enum class Controller : uint8_t { Unknown, Dct, Smn, SmnCrossed };

// By platform code.
constexpr Controller kControllers[] = {Controller::Unknown,    Controller::Dct,
                                       Controller::SmnCrossed, Controller::Smn,
                                       Controller::Smn,        Controller::SmnCrossed};

Controller FindController() {
  const uint8_t code = GetPlatformCode();
  return code < std::size(kControllers) ? kControllers[code] : Controller::Unknown;
}

template <typename Row, size_t kCount>
const Row* Find(const Row (&table)[kCount], uint16_t key) {
  const Row* row = std::ranges::find(table, key, &Row::key);
  return row != std::end(table) ? row : nullptr;
}

uint32_t Read(uefi::Hardware& hardware, const PciAddress& function, uint32_t offset) {
  return hardware.ReadMmio32(function.Register(offset));
}

void Write(uefi::Hardware& hardware, const PciAddress& function, uint32_t offset, uint32_t value) {
  hardware.WriteMmio32(function.Register(offset), value);
}

uint32_t Extract(const DramField& field, uint32_t data, uint32_t channel) {
  return (data >> (field.shift + channel * field.channel_shift) & field.mask) + field.added;
}

// ---- The older controller

constexpr PciAddress kAddressMap = {0, 0x18, 1};
constexpr uint32_t kDctSelect = 0x10C;
constexpr uint32_t kDctSelectMask = 0x7;
constexpr PciAddress kDct = {0, 0x18, 2};
constexpr uint32_t kChipSelectBases[] = {0x40, 0x48};
constexpr uint32_t kDctIndex = 0x98;
constexpr uint32_t kDctData = 0x9C;
constexpr uint32_t kDctAccessDone = 0x8000'0000;
// A read takes about a microsecond, and the answer a few.
constexpr int kMostDctPolls = 10'000;

struct Resistance {
  uint16_t key;  // The code.
  StringView ohms;
};
constexpr uint16_t kFirstTerminationKey = 2112;
constexpr Resistance kDriveStrengths[] = {{1, u"  120"},  {3, u"   60"},  {7, u"   40"},
                                          {15, u"   30"}, {31, u"   24"}, {63, u"   20"}};
constexpr Resistance kTerminations[] = {
    {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},  {13, u"   96"},
    {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},  {52, u"   48"},
    {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"}, {117, u"   32"},
    {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"}};

// The platform shares the select register, so every access selects anew.
void SelectDct(uefi::Hardware& hardware, uint32_t channel) {
  Write(hardware, kAddressMap, kDctSelect,
        (Read(hardware, kAddressMap, kDctSelect) & ~kDctSelectMask) | channel);
}

bool IsDctPopulated(uefi::Hardware& hardware, uint32_t channel) {
  SelectDct(hardware, channel);
  return std::ranges::any_of(
      kChipSelectBases, [&hardware](uint32_t base) { return Read(hardware, kDct, base) != 0; });
}

std::optional<uint32_t> ReadDctIndexed(uefi::Hardware& hardware, uint32_t index) {
  Write(hardware, kDct, kDctIndex, index);
  for (int poll = 0; poll < kMostDctPolls; ++poll) {
    if ((Read(hardware, kDct, kDctIndex) & kDctAccessDone) != 0)
      return Read(hardware, kDct, kDctData);
  }
  return std::nullopt;
}

String MapDramCodeToText(uint16_t key, uint16_t code) {
  const Resistance* known =
      key >= kFirstTerminationKey ? Find(kTerminations, code) : Find(kDriveStrengths, code);
  return String(known != nullptr ? known->ohms : u"    0");
}

String FormatDctValue(uefi::Hardware& hardware, uint16_t key, uint32_t channel) {
  SelectDct(hardware, channel);
  if (const DramField* field = Find(kDramTimingRegisterTable, key)) {
    return Format(u"%5d", Extract(*field, Read(hardware, kDct, field->place), channel));
  }
  const DramField* field = Find(kDramIndexedFieldTable, key);
  if (field == nullptr) return {};
  const std::optional<uint32_t> data = ReadDctIndexed(hardware, field->place);
  return data ? MapDramCodeToText(key, Extract(*field, *data, channel)) : String();
}

// ---- The newer controller

constexpr PciAddress kRootComplex = {0, 0, 0};
constexpr uint32_t kSmnIndex = 0xB8;
constexpr uint32_t kSmnData = 0xBC;
constexpr uint32_t kSmnBlocks[] = {0x50000, 0x150000};
constexpr uint32_t kSmnClockRegister = 0x200;
constexpr uint32_t kSmnClockMask = 0x7F;

uint32_t ReadSmn(uefi::Hardware& hardware, Controller controller, uint32_t channel,
                 uint32_t offset) {
  const uint32_t block = controller == Controller::SmnCrossed ? channel ^ 1 : channel;
  Write(hardware, kRootComplex, kSmnIndex, kSmnBlocks[block] + offset);
  return Read(hardware, kRootComplex, kSmnData);
}

String FormatSmnValue(uefi::Hardware& hardware, Controller controller, uint16_t key,
                      uint32_t channel) {
  const DramField* field = Find(kDramSmnFieldTable, key);
  if (field == nullptr) return Format(u"%5d", 0);
  return Format(u"%5d",
                Extract(*field, ReadSmn(hardware, controller, channel, field->place), channel));
}

// ---- Voltages

struct LiveVoltage {
  uint16_t key;
  EFI_GUID provider;
};
constexpr LiveVoltage kLiveVoltageTable[] = {
    {1862, kCoreVoltageGuid},
    {1888, kSocVoltageGuid},
    {1969, kMemoryVoltageGuid},
    {1972, "D9E31335-3EAE-43A0-927D-353E730E9C02"_guid},
    {1975, "7A820971-026C-4413-8509-D128274A2B7B"_guid},
    {1978, "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid},
    {1982, "9655D846-8F47-4C1C-BC18-97C1837393AE"_guid},
    {1990, "BA096440-09FB-4703-A9FB-10EF9CA40778"_guid},
    {1992, "B5C460EC-F065-4B46-A46C-57A579B0BDA3"_guid},
};
constexpr uint64_t kMillivoltsPerVolt = 1000;

String FormatVoltage(uint16_t key) {
  const LiveVoltage* supply = Find(kLiveVoltageTable, key);
  const uint64_t millivolts = supply != nullptr ? ReadSupplyMillivolts(supply->provider) : 0;
  return Format(u"%d.%03dV", millivolts / kMillivoltsPerVolt, millivolts % kMillivoltsPerVolt);
}

bool IsPopulated(uefi::Hardware& hardware, Controller controller, uint32_t channel) {
  if (controller == Controller::Unknown) return false;
  if (controller == Controller::Dct) return IsDctPopulated(hardware, channel);
  return (ReadSmn(hardware, controller, channel, kSmnClockRegister) & kSmnClockMask) != 0;
}

bool IsTiming(Controller controller, uint16_t key) {
  if (controller == Controller::Unknown) return false;
  if (controller != Controller::Dct) return Find(kDramSmnFieldTable, key) != nullptr;
  return Find(kDramTimingRegisterTable, key) != nullptr ||
         Find(kDramIndexedFieldTable, key) != nullptr;
}

}  // namespace

LiveDram::LiveDram(Session& session) : hardware_(session.screens().hardware()) {}

std::vector<LiveColumn> LiveDram::FindColumns(uint16_t key) {
  const Controller controller = FindController();
  populated_ = {IsPopulated(hardware_, controller, 0), IsPopulated(hardware_, controller, 1)};
  if (IsTiming(controller, key)) return {LiveColumn::FirstChannel, LiveColumn::SecondChannel};
  if (Find(kLiveVoltageTable, key) != nullptr) return {LiveColumn::Voltage};
  return {};
}

String LiveDram::FormatLiveItemValue(uint16_t key, LiveColumn column) const {
  if (column == LiveColumn::Voltage) return FormatVoltage(key);
  const uint32_t channel = std::to_underlying(column);
  const Controller controller = FindController();
  if (controller == Controller::Unknown || !populated_[channel]) return {};
  return controller == Controller::Dct ? FormatDctValue(hardware_, key, channel)
                                       : FormatSmnValue(hardware_, controller, key, channel);
}

}  // namespace vorq::screens
