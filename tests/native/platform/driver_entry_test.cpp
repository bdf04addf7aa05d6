#include <gtest/gtest.h>

#include "contracts/post_manager.h"
#include "driver/driver.h"
#include "engine/engine.h"
#include "engine/forms/setup_database.h"
#include "fake/console.h"
#include "fake/display.h"
#include "fake/events.h"
#include "fake/faults.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/keyboard.h"
#include "post/post.h"
#include "support/driver_file.h"
#include "uefi/firmware.h"

namespace vorq {
namespace {

class DriverEntryTest : public testing::Test {
 protected:
  static bool PostScreenIsUp() { return post::Post::Get().status != PostStatus::NotStarted; }

  auto Registrations() {
    return std::tuple(firmware_.handles().interfaces(), firmware_.events().open_events(),
                      firmware_.hii().handles().size(), firmware_.hii().notifications());
  }

  fake::Firmware firmware_{{.consoles = false}};
  test::DriverFile driver_file_{firmware_};
};

TEST_F(DriverEntryTest, ReplacesTheFormBrowser) {
  EFI_FORM_BROWSER2_PROTOCOL other = {};
  firmware_.handles().Install(other);
  Driver driver;
  ASSERT_EQ(driver.SetupEngineEntry(), EFI_SUCCESS);
  EXPECT_EQ(firmware_.handles().With(EFI_FORM_BROWSER2_PROTOCOL::kGuid),
            firmware_.handles().With(PostManagerProtocol::kGuid));
}

TEST_F(DriverEntryTest, GivesTheDatabaseTheEnginesTitleLines) {
  Driver driver;
  ASSERT_EQ(driver.SetupEngineEntry(), EFI_SUCCESS);
  EXPECT_EQ(engine::Engine::Get().database().title_lines, engine::kEngineTitleLines);
  EXPECT_EQ(engine::kEngineTitleLines, (std::array<StringId, 3>{3, 4, 22}));
}

TEST(DriverEntryWithoutDatabaseTest, ResetsAndClearsTheConsoleAndInstallsNothing) {
  fake::Firmware firmware;
  fake::TextScreen& screen = firmware.text_screen();
  screen.OutputString(u"left over");
  screen.EnableCursor(true);
  const size_t interfaces = firmware.handles().interfaces();

  EXPECT_EQ(Driver().SetupEngineEntry(), EFI_NOT_FOUND);
  EXPECT_EQ(screen.Text(), "");
  EXPECT_FALSE(screen.mode().CursorVisible);
  EXPECT_EQ(firmware.handles().interfaces(), interfaces);
  EXPECT_TRUE(firmware.handles().With(PostManagerProtocol::kGuid).empty());
}

TEST_F(DriverEntryTest, LeavesNothingBehindWhicheverCallFails) {
  firmware_.ConnectConsoles();
  const auto before = Registrations();
  int failed_entries = 0;
  for (const char* service :
       {"LocateProtocol", "HandleProtocol", "CreateEvent", "RegisterProtocolNotify"}) {
    for (size_t nth = 1; nth <= 8; ++nth) {
      firmware_.faults().FailFrom(service, EFI_OUT_OF_RESOURCES, nth);
      failed_entries += Failed(Driver().SetupEngineEntry());
      firmware_.faults().Clear();
      EXPECT_EQ(Registrations(), before) << service << " " << nth;
    }
  }
  EXPECT_GE(failed_entries, 12);
}

TEST_F(DriverEntryTest, StartsThePostScreenWhenTheConsoleIsComplete) {
  Driver driver;
  ASSERT_EQ(driver.SetupEngineEntry(), EFI_SUCCESS);
  EXPECT_FALSE(PostScreenIsUp());
  firmware_.ConnectConsoles();
  EXPECT_TRUE(PostScreenIsUp());
  // The output handle has no keyboard, so keys still come from their own.
  EXPECT_NE(uefi::SystemTable().ConsoleInHandle, uefi::SystemTable().ConsoleOutHandle);
}

TEST_F(DriverEntryTest, WaitsForARealDisplayAndReadsKeysFromASharedConsoleHandle) {
  firmware_.ConnectConsoles();
  EFI_SYSTEM_TABLE& system = uefi::SystemTable();
  firmware_.handles().Remove(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid);
  firmware_.handles().Install(firmware_.display().protocol());
  firmware_.handles().Install(*system.ConIn, system.ConsoleOutHandle);

  Driver driver;
  ASSERT_EQ(driver.SetupEngineEntry(), EFI_SUCCESS);
  EXPECT_FALSE(PostScreenIsUp());
  EXPECT_EQ(system.ConsoleInHandle, system.ConsoleOutHandle);
  const uint32_t crc = system.Hdr.CRC32;
  uefi::UpdateTableCrc(system.Hdr);
  EXPECT_EQ(crc, system.Hdr.CRC32);

  firmware_.handles().Install(firmware_.display().protocol(), system.ConsoleOutHandle);
  EXPECT_TRUE(PostScreenIsUp());
}

}  // namespace
}  // namespace vorq
