/*
 * Checks how sensor readings, tuning choices, memory timings and drives become the texts and
 * choices of the setup. The tests feed the fakes at the level the code reads from: stored board
 * settings, installed protocols, registers in memory or processor leaves. They then call the
 * formatting functions directly or read the rows of an open form. Protocols are installed by
 * reference, so a test can change a reading afterwards, and each object has to live as long as it
 * may be asked.
 */
#include "screens/board/board_values.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "contracts/boot_platform.h"
#include "contracts/fan_control.h"
#include "contracts/setup_variable.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "kiv_fixture.h"
#include "screens/board/live_dram.h"
#include "screens/board/sata_lines.h"
#include "screens/board/text_colours.h"
#include "screens/board/tuning_choice.h"
#include "screens/model/node.h"
#include "uefi/abi/disk_info.h"
#include "uefi/abi/pci.h"
#include "uefi/pci.h"

namespace vorq::screens {
namespace {

// The result is dereferenced unchecked, so the value must have a reading on the board of the test.
String TextOf(BoardValue value) {
  return FormatBoardValue(engine::Values::Get().cache, value)->text;
}

class BoardValuesTest : public test::KivFixture {
 protected:
  struct Platform : PlatformStatusProtocol {
    uint8_t code;
  };

  void SetPlatformCode(uint8_t code) {
    platform_.code = code;
    // A set ReadByte marks the protocol as installed. Later calls only change the code, which the
    // installed object then reports, and do not install it twice.
    if (platform_.ReadByte != nullptr) return;
    platform_.ReadByte = [](PlatformStatusProtocol* self, uint64_t, uint8_t* value) {
      *value = static_cast<Platform*>(self)->code;
      return EFI_SUCCESS;
    };
    firmware.handles().Install(platform_);
  }

  fake::AddressSpace& Mmio() { return firmware.hardware().mmio; }

 private:
  Platform platform_ = {};
};

TEST_F(BoardValuesTest, ReadingsOutOfRangeAreWarnings) {
  FitBoard();
  EnterSetup();
  const MutableByteView zuvo =
      engine::Values::Get().cache.FindCachedVariable(u"Zuvo", SetupVariable::kGuid);
  // These limits decide the fan cases below: with 2, the CPU fan warns at 300 RPM but not at 301,
  // and with 0 the chassis fan may turn at 50 RPM without a warning.
  zuvo[offsetof(ZuvoSettings, cpu.speed_limit)] = 2;
  zuvo[offsetof(ZuvoSettings, chassis.speed_limit)] = 0;
  // Voltages are set in thousandths and temperatures in tenths of a degree. The tenths are cut
  // off, not rounded: 849 gives 84. The 5 V cases stand right at the lower limit, where 4499 warns
  // and 4500 does not.
  const struct {
    StringView setting, reading;
    BoardValue value;
    StringView text;
    bool warns;
  } cases[] = {
      {u"core_voltage", u"1630", BoardValue::CoreVoltage, u"1.630 V", false},
      {u"rail_5v", u"4499", BoardValue::Rail5V, u"4.499 V", true},
      {u"rail_5v", u"4500", BoardValue::Rail5V, u"4.500 V", false},
      {u"rail_5v", u"5501", BoardValue::Rail5V, u"5.501 V", true},
      {u"rail_12v", u"12005", BoardValue::Rail12V, u"12.005 V", false},
      {u"memory_voltage", u"2001", BoardValue::MemoryVoltage, u"2.001 V", true},
      {u"cpu_temperature", u"849", BoardValue::CpuTemperature, u"84°C", false},
      {u"board_temperature", u"600", BoardValue::BoardTemperature, u"60°C", true},
      {u"cpu_fan", u"300", BoardValue::CpuFan, u"300 RPM", true},
      {u"cpu_fan", u"301", BoardValue::CpuFan, u"301 RPM", false},
      {u"chassis_fan", u"50", BoardValue::ChassisFan, u"50 RPM", false},
  };
  for (const auto& c : cases) {
    SetBoard(c.setting, c.reading);
    EXPECT_EQ(TextOf(c.value), String(c.warns ? kWarningText : u"").append(c.text));
  }
}

TEST_F(BoardValuesTest, RatioNameAndModulesAreFormattedSafely) {
  BoardClockProtocol clocks = {};
  DimmInfoProtocol dimms = {[](uint32_t, DimmInfoRecord* record) {
    // The name fills its array without a terminating null, so reading it must stop at the end of
    // the array. The line is cut as well: after 52 letters and a blank, only 6500 of the 65000
    // still fits.
    std::ranges::fill(record->module, u'x');
    record->size_mb = record->speed_mhz = 65'000;
    return EFI_SUCCESS;
  }};
  firmware.handles().Install(clocks);
  firmware.handles().Install(dimms);
  FitBoard();
  EnterSetup();
  // Zeros at the end of the fraction go, those inside it stay: 36500 gives 36.5, but 36005 must
  // not turn into 36.5 and gives 36.005.
  for (const auto& [ratio, text] : std::initializer_list<std::pair<uint32_t, StringView>>{
           {40'000, u"40x"}, {36'500, u"36.5x"}, {36'050, u"36.05x"}, {36'005, u"36.005x"}}) {
    clocks.ratio_thousandths = ratio;
    EXPECT_EQ(TextOf(BoardValue::CoreRatio), text);
  }
  EXPECT_EQ(TextOf(BoardValue::CpuName), u"Reference Eight-Core Desktop\nProcessor");
  EXPECT_EQ(FormatDimmLine(0), LabelledLine(u"DIMM_A1", String(52, u'x') + u" 6500"));
}

TEST_F(BoardValuesTest, SomePlatformsOfferNoPowerSaving) {
  using enum KivTuningChoice;
  uefi::Hardware& hardware = firmware.hardware();
  SetPlatformCode(2);
  EXPECT_EQ(NextTuningChoice(Customized, hardware), PowerSaving);
  // With this code the step from Optimal passes over PowerSaving, and the step back from Normal
  // does so too.
  SetPlatformCode(4);
  EXPECT_EQ(NextTuningChoice(Optimal, hardware), Normal);
  EXPECT_EQ(PreviousTuningChoice(Normal, hardware), Optimal);
}

TEST_F(BoardValuesTest, MemoryFormsShowLiveColumns) {
  SetBoard(u"memory_voltage", u"1050");
  SetPlatformCode(2);  // Its first channel is the second block.
  // Plays a pair of index and data registers: a read of the data at 0xBC is answered by the index
  // last written four bytes below it. For other addresses nullopt leaves the stored value to
  // answer.
  Mmio().on_read = [this](uint64_t address) -> std::optional<uint32_t> {
    if (address != uefi::PciAddress{}.Register(0xBC)) return std::nullopt;
    const uint32_t index = Mmio().Get(address - 4, 4);
    // The low byte 0x10 of the second word is the 16 expected for tCL, and 0x24 is the 36 for
    // tRAS. Other indexes read 0, and the second column stays empty.
    return index == 0x150200 ? 0x24 : index == 0x150204 ? 0x1212'2410 : 0;
  };
  FitBoard();
  EnterSetup();
  const auto column = [](StringView prompt, size_t index) {
    return std::get<String>(Row(prompt)->children[1 + index]->shown_value);
  };
  Open(u"Tuning");
  EXPECT_EQ(column(u"DRAM Voltage", 0), u"1.050V");
  SetBoard(u"memory_voltage", u"1005");
  GoTo(u"DRAM Voltage");
  // The open form shows the new voltage only once its time for a refresh has passed.
  Advance(4000);
  EXPECT_EQ(column(u"DRAM Voltage", 0), u"1.005V");
  SaveScreenshot("live_voltages");
  Click(u"DRAM Timing Control");
  EXPECT_EQ(column(u"CAS Latency (tCL)", 0), u"   16");
  EXPECT_EQ(column(u"CAS Latency (tCL)", 1), u"");
  EXPECT_EQ(column(u"Row Active Time (tRAS)", 0), u"   36");
}

TEST_F(BoardValuesTest, OlderControllerIsReadByChannelAndMayNotAnswer) {
  constexpr uefi::PciAddress kDct = {0, 0x18, 2};
  SetPlatformCode(1);
  Mmio().Put(kDct.Register(0x94), 1 << 20, 4);
  Mmio().Put(kDct.Register(0x2A0), 0x0123'0045, 4);
  Mmio().Put(kDct.Register(0x9C), 49, 4);
  LiveDram dram(firmware.hardware());
  EXPECT_EQ(dram.FindColumns(2112).size(), 2);
  EXPECT_TRUE(dram.FindColumns(2183).empty());
  EXPECT_EQ(dram.FormatLiveItemValue(2106, LiveColumn::FirstChannel), u"    2");
  // 291 is 0x123, the upper half of the word put at 0x2A0.
  EXPECT_EQ(dram.FormatLiveItemValue(2050, LiveColumn::SecondChannel), u"  291");
  // The address is register 0x10C in function 1 of the same device, as 0x18 << 15 | 1 << 12 |
  // 0x10C is 0xC110C. The expected value has every bit set but 1 and 2.
  EXPECT_EQ(Mmio().Get(0xF80C110C, 4), 0xFFFF'FFF9);

  // The same item stays empty until reads at 0x98 return 0x80000000.
  EXPECT_EQ(dram.FormatLiveItemValue(2112, LiveColumn::FirstChannel), u"");
  Mmio().on_read = [&](uint64_t address) {
    return address == kDct.Register(0x98) ? std::optional(0x8000'0000) : std::nullopt;
  };
  EXPECT_EQ(dram.FormatLiveItemValue(2112, LiveColumn::FirstChannel), u" 53.3");
}

struct Drive : EFI_DISK_INFO_PROTOCOL {
  // Words of the IDENTIFY data.
  static constexpr size_t kConfiguration = 0;
  static constexpr uint16_t kPacketDevice = 0x8000;
  static constexpr size_t kModel = 27;
  static constexpr size_t kCommandSets = 83;
  static constexpr uint16_t kLongAddresses = 1 << 10;
  static constexpr size_t kLongSectorCount = 100;
  static constexpr size_t kSectorFormat = 106;
  static constexpr uint16_t kLongLogicalSectors = 0x5000;
  static constexpr size_t kWordsPerSector = 117;

  Drive(uint32_t on_port, std::string model, uint64_t sectors)
      : EFI_DISK_INFO_PROTOCOL{}, port(on_port) {
    model.resize(40, ' ');
    for (size_t i = 0; i < model.size(); i += 2) {
      // IDENTIFY text has the first character of each pair in the high byte: "Bi" becomes 0x4269.
      words[kModel + i / 2] = model[i] << 8 | model[i + 1];
    }
    // A drive made with no sectors passes for a packet device, which the lines show as ATAPI.
    words[kConfiguration] = sectors == 0 ? kPacketDevice : 0;
    words[kCommandSets] = kLongAddresses;
    // The count is split into four words, lowest first. The big disk has 1953525168 sectors,
    // 0x74706DB0, so word 100 gets 0x6DB0 and word 101 gets 0x7470.
    for (size_t i = 0; i < 4; ++i) words[kLongSectorCount + i] = sectors >> 16 * i;
    WhichIde = [](Self* self, uint32_t* channel, uint32_t* device) {
      *channel = static_cast<Drive*>(self)->port;
      *device = 0;
      return EFI_SUCCESS;
    };
    Identify = [](Self* self, void* data, uint32_t*) {
      std::ranges::copy(static_cast<Drive*>(self)->words, static_cast<uint16_t*>(data));
      return EFI_SUCCESS;
    };
  }

  uint32_t port;
  std::array<uint16_t, 256> words = {};
};

TEST_F(BoardValuesTest, DrivesAreListedByTheirConnector) {
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root = {};
  root.Pci.Read = [](auto*, uint32_t, uint64_t, size_t, void* subclass) {
    *static_cast<uint8_t*>(subclass) = 6;
    return EFI_SUCCESS;
  };
  const ChipsetLinkRecord record = {.reserved = {}, .bridge = 7};
  ChipsetLinkProtocol link = {.reserved = {}, .link = &record};
  firmware.handles().Install(root);
  firmware.handles().Install(link);
  const auto attach = [this](Drive& drive, uint8_t device, uint8_t function) {
    ByteWriter path;
    // The PCI node holds the function before the device, the other way round from the parameters.
    // Its length 6 is a header of 4 and these 2 bytes; the SATA node's 10 is the header, the port
    // and 4 zeros.
    path.U8(HARDWARE_DEVICE_PATH).U8(HW_PCI_DP).U16(6).U8(function).U8(device);
    path.U8(MESSAGING_DEVICE_PATH).U8(MSG_SATA_DP).U16(10).U16(drive.port).Zeros(4);
    firmware.handles().Install(drive, firmware.handles().InstallPath(path.View()));
  };
  Drive disk(4, "Big Disk", 1'000'204'886'016 / 512);
  Drive optical(0, "Burner", 0);
  Drive unwired(3, "Unwired", 1);
  Drive card(1, "On A Card", 1);
  Drive module(3, "Module", 62'500'000);
  module.words[Drive::kSectorFormat] = Drive::kLongLogicalSectors;
  // 2048 words are 4096 bytes, and 62500000 such sectors make the 256.0GB expected below. Counted
  // with 512 bytes each, they would be 32.0GB.
  module.words[Drive::kWordsPerSector] = 2048;
  for (Drive* drive : {&disk, &optical, &unwired}) attach(*drive, 1, 3);
  attach(card, 3, 1);
  attach(module, 8, 1);

  // Port 4 belongs to this connector only with the processor leaf set below: the disk is already
  // attached, but its line is still empty.
  EXPECT_EQ(BuildSataLines(firmware.hardware())[2], LabelledLine(u"SATA6G_3", u"N/A"));
  firmware.hardware().leaves[0x80000001] = {0x00800F82, 0x2000'0000, 0, 0};
  // The drive on port 3 of the first controller and the one on the card appear in no line, though
  // both are attached.
  const std::array<String, kSataLines> expected = {
      LabelledLine(u"SATA6G_1", u"Burner ATAPI"), LabelledLine(u"SATA6G_2", u"N/A"),
      LabelledLine(u"SATA6G_3", u"Big Disk (1000.2GB)"), LabelledLine(u"SATA6G_4", u"N/A"),
      LabelledLine(u"M.2", u"Module (256.0GB)")};
  EXPECT_EQ(BuildSataLines(firmware.hardware()), expected);
}

}  // namespace
}  // namespace vorq::screens
