#include <gtest/gtest.h>

#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/display.h"
#include "fake/hardware.h"
#include "fake/pointer.h"
#include "fake/variables.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/widget.h"
#include "reference_board/fan_chip/fan_chip.h"
#include "screens/session/session.h"
#include "screens/zuvo/fan_programming.h"
#include "screens/zuvo/fan_tables.h"
#include "screens/zuvo/fan_units.h"
#include "screens/zuvo/zuvo_layout.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using enum FanId;
using enum FanProfile;
using Temperatures = std::array<int32_t, DutyCurve::kPoints>;

TEST(FanUnits, ManualPointsAreSpacedOut) {
  const std::pair<Temperatures, Temperatures> cases[] = {
      {{9, 20, 30, 90, 95}, {0, 20, 30, 75, 75}},
      {{0, 0, 0, 0, 75}, {0, 0, 5, 10, 75}},
      {{0, 70, 60, 40, 75}, {0, 30, 35, 40, 75}},
  };
  for (const auto& [given, wanted] : cases) {
    DutyCurve curve{given, {}};
    ClampFanCurvePoints(curve, 0);
    EXPECT_EQ(curve.temperature, wanted);
  }
}

TEST(FanUnits, EveryDegreeAndPercentSurvivesTheChart) {
  for (const gfx::Size plane : {gfx::Size{495, 246}, {309, 153}, {928, 345}}) {
    for (int32_t value = 0; value <= 100; ++value) {
      const DutyCurve curve{{value}, {DutyOfPercent(value)}};
      EXPECT_EQ(CurvePointsToValues(CurveValuesToPoints(curve, plane), plane), curve);
    }
  }
  const FanCurve points = CurveValuesToPoints({{50, 100}, {255, 0}}, {495, 246});
  EXPECT_EQ(points, (FanCurve{{248, 495}, {0, 246, 246, 246, 246}}));
}

// Bank and register as one number, and the value.
using Writes = std::vector<std::pair<int, int>>;

struct RecordingChip : Instance<RecordingChip> {
  static EFI_STATUS Read(uint8_t bank, uint8_t index, uint8_t* value) {
    *value = Get().registers[bank << 8 | index];
    return EFI_SUCCESS;
  }
  static EFI_STATUS Write(uint8_t bank, uint8_t index, uint8_t value) {
    Get().writes.emplace_back(bank << 8 | index, Get().registers[bank << 8 | index] = value);
    return EFI_SUCCESS;
  }

  std::map<int, uint8_t> registers;
  Writes writes;
  FanRegisterProtocol protocol{{}, Read, Write};
  Result<uefi::InstalledProtocol> installed = uefi::InstalledProtocol::Install(protocol);
};

class FanProgrammingTest : public testing::Test {
 protected:
  Writes Program(FanId fan, FanProfile profile, const DutyCurve& curve, uint32_t form = 0,
                 bool fan_off = false) {
    FanTable table{};
    table.fan_id = static_cast<uint32_t>(fan);
    table.programming_form = form;
    table.standard = table.manual = curve;
    ProgramFanCurve(table, profile, fan_off);
    return std::exchange(chip.writes, {});
  }

  fake::Firmware firmware;
  RecordingChip chip;
};

TEST_F(FanProgrammingTest, EachFormHasItsRegisterSequence) {
  const DutyCurve preset{{30, 60, 70}, {60, 150}};
  chip.registers = {{0x00A, 0x01}, {0x015, 0x02}};
  // clang-format off
  EXPECT_EQ(Program(Cpu, Standard, preset),
            (Writes{{0x211, 0}, {0x60, 0x80}, {0x61, 30}, {0x62, 70}, {0x63, 60}, {0x64, 0x18},
                    {0x65, 0}, {0x210, 60}, {0x213, 0}, {0x211, 0xBC}, {0x215, 0}, {0x219, 0},
                    {0x15, 0x82}, {0x0A, 0x81}, {0x0A, 0x01}}));
  EXPECT_EQ(Program(Chassis, Standard, preset, 1),
            (Writes{{0x68, 0x80}, {0x69, 30}, {0x6A, 60}, {0x6B, 60}, {0x6C, 52}, {0x6D, 0},
                    {0x221, 0}, {0x225, 0}, {0x229, 0}, {0x16, 0x80}, {0x0A, 0x81}, {0x0A, 0x01}}));
  chip.registers[0x6C] = 0xFF;
  EXPECT_EQ(Program(Chassis, Manual, {{0, 30, 50, 70}, {0, 100, 140, 240}}, 1, true),
            (Writes{{0x221, 0}, {0x69, 30}, {0x6A, 70}, {0x6B, 100}, {0x6C, 0x90}, {0x220, 50},
                    {0x223, 0}, {0x221, 0x98}, {0x225, 0}, {0x229, 0}, {0x16, 0x80}, {0x0A, 0x81},
                    {0x0A, 0x01}, {0x68, 30}}));
  EXPECT_EQ(Program(Cpu, FullSpeed, {}),
            (Writes{{0x60, 0x80}, {0x63, 0xFF}, {0x211, 0}, {0x215, 0}, {0x219, 0}}));
  // clang-format on
}

TEST_F(FanProgrammingTest, SlopesNeitherWrapNorDivideByZero) {
  const struct {
    FanProfile profile;
    DutyCurve curve;
    int slope;
    int knee;
  } cases[] = {
      {Standard, {{30, 35, 36}, {60, 220}}, 127, 0x80},
      {Standard, {{40, 40, 40}, {60, 150}}, 127, 0x80},
      {Manual, {{0, 20, 40, 45}, {0, 55, 95, 255}}, 16, 0x80 | 111},
      {Manual, {{0, 20, 30, 70}, {0, 55, 205, 255}}, 32, 0x80},  // One straight segment.
      {Manual, {{0, 20, 40, 60}, {0, 150, 100, 200}}, 0, 0x80 | 40},
  };
  for (const auto& each : cases) {
    Program(Cpu, each.profile, each.curve);
    EXPECT_EQ(chip.registers[0x64], each.slope) << &each - cases;
    EXPECT_EQ(chip.registers[0x211], each.knee) << &each - cases;
  }
}

class ZuvoTest : public testing::Test, protected test::SetupFixture {
 protected:
  void OpenPage() {
    chip = &Add<board::FanChip>();
    EnterSetup();
    Press(SCAN_F6);
  }

  static constexpr size_t kCpuControl = offsetof(ZuvoSettings, cpu.control);
  static constexpr size_t kCpuProfile = offsetof(ZuvoSettings, cpu.profile);
  static constexpr size_t kCpuMiddleTemperature =
      offsetof(ZuvoSettings, cpu.manual.middle_temperature);
  static constexpr size_t kChassisControl = offsetof(ZuvoSettings, chassis.control);
  static constexpr size_t kChassisFanOff = offsetof(ZuvoSettings, chassis_fan_off);

  static MutableByteView Zuvo() {
    return engine::Values::Get().cache.FindCachedVariable(ZuvoSettings::kName,
                                                          SetupVariable::kGuid);
  }
  static PageItemNode& Node(ZuvoId id) { return (*Session::Get().current_page_node)[id]; }
  static gui::WidgetState StateOf(ZuvoId id) { return Node(id).widget->GetState(); }
  static gfx::Point MiddleOf(const PageItemNode& node) {
    const gfx::Rect box = node.GetView()->GetBounds();
    return {box.left + box.Width() / 2, box.top + box.Height() / 2};
  }

  // To where the chart's grid has this temperature and duty.
  void DragPoint(ZuvoId curve, size_t point, int degrees, int percent) {
    const gfx::Rect plot = Node(ZuvoId::Plot).GetView()->GetBounds();
    MoveTo(MiddleOf(*Node(curve).children[point]));
    firmware.pointer().Press();
    MoveTo({plot.left + plot.Width() * degrees / 100, plot.bottom - plot.Height() * percent / 100});
    firmware.pointer().Lift();
  }

  board::FanChip* chip = nullptr;
};

TEST_F(ZuvoTest, TablesFollowSettingsDetectionAndCalibration) {
  auto& variables = firmware.variables();
  variables.Put(SetupHwmFeatures::kName, SetupVariable::kGuid, {1, 0, 0, 0, 0, 0, 0});
  variables.Put(FanCalibrateData::kName, FanCalibrateData::kGuid, {30, 40});
  variables.Put(FanCalibrateFlag::kName, SetupVariable::kGuid, {1, 0, 0, 0, 1, 0, 0, 0});
  EnterSetup();
  Zuvo()[kCpuProfile] = 200;
  Zuvo()[kChassisControl] = static_cast<uint8_t>(FanControl::FullSpeed);
  ASSERT_EQ(BuildFanCurveTables(Screens::Get(), engine::Values::Get().cache), EFI_SUCCESS);

  const auto& [cpu, chassis] = uefi::FindProtocol<LiveFanTablesProtocol>()->fans;
  EXPECT_EQ(cpu.profile, Standard);
  EXPECT_EQ(cpu.programming_form, 2U);
  EXPECT_EQ(cpu.standard, (DutyCurve{{30, 60, 70, 70, 70}, {51, 150, 255, 255, 255}}));
  EXPECT_EQ(cpu.turbo.temperature[0], 20);
  EXPECT_EQ(cpu.silent.temperature[0], 35);
  EXPECT_EQ(cpu.manual, (DutyCurve{{0, 30, 50, 70, 75}, {77, 51, 179, 255, 255}}));
  EXPECT_EQ(chassis.fan_id, 15U);
  EXPECT_EQ(chassis.profile, FullSpeed);
  EXPECT_EQ(chassis.lowest_duty, 51U) << "measured as PWM, driven as DC";
}

TEST_F(ZuvoTest, AShortVariableKeepsThePageClosed) {
  EnterSetup();
  const auto index = engine::FindVariableByName(engine::Engine::Get().variables(),
                                                ZuvoCurveConfig::kName, SetupVariable::kGuid);
  engine::Values::Get().cache.SetWholeVariable(*index, Bytes(55), engine::ChangeNote::Quiet);
  Press(SCAN_F6);
  EXPECT_TRUE(Shows(u"Advanced Mode"));
  ApplyFanProfile(Screens::Get(), engine::Values::Get().cache, Cpu, FullSpeed, {},
                  FanControlType::Fixed, false);
  EXPECT_EQ(Zuvo()[kCpuControl], static_cast<uint8_t>(FanControl::Detect));
}

TEST_F(ZuvoTest, WithoutTheChipAProfileIsStillRecordedAndShownOnTheForm) {
  EnterSetup();
  Click(u"Monitor");
  Click(u"Zuvo Control(F6)");
  Click(u"Turbo");
  Click(u"Exit (ESC)");
  EXPECT_EQ(ValueOf(u"CPU Fan Profile"), u"Turbo");
  EXPECT_EQ(ValueOf(u"CPU Fan Control"), u"DC Mode");
}

TEST_F(ZuvoTest, TheKeyboardReachesBothFans) {
  OpenPage();
  EXPECT_EQ(Focused(), u"Standard");
  EXPECT_FALSE(Shows(u"PWM"));
  SaveScreenshot("zuvo");
  Press(SCAN_UP);
  Press(SCAN_UP);
  EXPECT_EQ(Focused(), u"CHA1 FAN");
  EXPECT_EQ(StateOf(ZuvoId::Silent), gui::WidgetState::Disabled);
  SaveScreenshot("zuvo_fan_list");
  Enter();
  EXPECT_TRUE(Shows(u"PWM"));
  GoTo(u"Full Speed");
  Enter();
  EXPECT_EQ(chip->DutyAt(Chassis, 20), kFullDuty);
  EXPECT_LT(chip->DutyAt(Cpu, 20), kFullDuty);
  Press(SCAN_F6);
  EXPECT_EQ(Focused(), u"Full Speed");
}

TEST_F(ZuvoTest, PwmOffersFanOffOnTheManualCurve) {
  // The board's drive lines: the chassis fan's picks PWM, or supplies DC.
  constexpr uint64_t kPwmSelect = 0xFEC30000;
  constexpr uint64_t kDcSupply = 0xFEC30008;
  constexpr uint32_t kChassisLine = 1U << 3;
  constexpr uint32_t kPwmLinesBefore = 0x11;
  constexpr uint32_t kDcLinesBefore = 0x1F;
  fake::AddressSpace& mmio = firmware.hardware().mmio;
  mmio.Put(kPwmSelect, kPwmLinesBefore, 4);
  mmio.Put(kDcSupply, kDcLinesBefore, 4);
  OpenPage();
  Click(u"CHA1 FAN");
  EXPECT_FALSE(Shows(u"Fan off"));
  const gfx::Point drive = MiddleOf(Node(ZuvoId::DriveSwitch));
  Click({drive.x + 20, drive.y});
  EXPECT_EQ(Zuvo()[kChassisControl], static_cast<uint8_t>(FanControl::Pwm));
  EXPECT_EQ(mmio.Get(kPwmSelect, 4), kPwmLinesBefore | kChassisLine);
  EXPECT_EQ(mmio.Get(kDcSupply, 4), kDcLinesBefore & ~kChassisLine);
  EXPECT_EQ(StateOf(ZuvoId::FanOffToggle), gui::WidgetState::Disabled);

  Click(u"Manual");
  for (const StringView button : {u"Undo", u"Apply"}) {
    Click(MiddleOf(Node(ZuvoId::FanOffToggle)));
    EXPECT_EQ(chip->DutyAt(Chassis, 20), 153);
    Click(button);
  }
  EXPECT_EQ(chip->DutyAt(Chassis, 20), 0);
  EXPECT_EQ(Zuvo()[kChassisFanOff], 1);
  DragPoint(ZuvoId::ChassisCurve, 2, 55, 65);
  SaveScreenshot("zuvo_manual");

  Click({drive.x - 20, drive.y});
  EXPECT_EQ(Zuvo()[kChassisControl], static_cast<uint8_t>(FanControl::Dc));
  EXPECT_EQ(mmio.Get(kPwmSelect, 4), kPwmLinesBefore);
  EXPECT_EQ(chip->DutyAt(Chassis, 20), 153);
}

TEST_F(ZuvoTest, OptimizeAllTakesUpTheCalibration) {
  OpenPage();
  Click(u"Optimize All");
  EXPECT_EQ(LiveFanTable(Screens::Get(), Cpu).lowest_duty, 41U);
  EXPECT_EQ(LiveFanTable(Screens::Get(), Chassis).lowest_duty, 71U);
  EXPECT_EQ(Focused(), u"Standard");
}

class ZuvoDragTest : public ZuvoTest, public testing::WithParamInterface<fake::Resolution> {};

TEST_P(ZuvoDragTest, ADraggedCurveTakesEffectWithApply) {
  firmware.display().SetModes({GetParam()});
  OpenPage();
  Click(u"Manual");
  EXPECT_EQ(StateOf(ZuvoId::Apply), gui::WidgetState::Disabled);
  DragPoint(ZuvoId::CpuCurve, 2, 60, 40);
  EXPECT_EQ(StateOf(ZuvoId::Apply), gui::WidgetState::Normal);
  DragPoint(ZuvoId::CpuCurve, 2, 50, 70);
  EXPECT_EQ(StateOf(ZuvoId::Apply), gui::WidgetState::Disabled);

  DragPoint(ZuvoId::CpuCurve, 1, 10, 30);
  Click(u"Undo");
  DragPoint(ZuvoId::CpuCurve, 2, 55, 50);
  SaveScreenshot("zuvo_" + std::to_string(GetParam().width));
  EXPECT_EQ(Zuvo()[kCpuMiddleTemperature], 50);
  Click(u"Apply");
  EXPECT_EQ(ToVector(Zuvo().first(15)),
            (Bytes{3, 3, 0, 0, 1, 70, 100, 55, 50, 50, 70, 30, 30, 20, 20}));
  EXPECT_NEAR(chip->DutyAt(Cpu, 55), 128, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, ZuvoDragTest,
                         testing::Values(fake::Resolution{1024, 768}, fake::Resolution{800, 600},
                                         fake::Resolution{1920, 1080}));

}  // namespace
}  // namespace vorq::screens
