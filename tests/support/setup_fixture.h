// The whole driver on the fake firmware, with the reference board's forms, fonts and pictures,
// worked as a person would work it:
//
//   class BootTabTest : public testing::Test, protected test::SetupFixture {};
//
//   TEST_F(BootTabTest, FastBootIsSaved) {
//     EnterSetup();
//     Click(u"Boot");
//     GoTo(u"Fast Boot");
//     Enter();
//     Press(SCAN_F10);
//     Click(u"Ok");
//     EXPECT_TRUE(WasReset());
//     EXPECT_EQ(Stored(forms::setup::field::kFastBoot), 1);
//   }
//
// Variables, disks and other drivers are set up before EnterSetup. Each input returns once it has
// been handled and drawn, also when its handler waits in a dialog's loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/build_settings.h"
#include "base/text.h"
#include "contracts/compiled_forms.h"
#include "contracts/load_option.h"
#include "contracts/pointer_device.h"
#include "fake/firmware.h"
#include "gfx/geometry.h"
#include "support/driver_file.h"
#include "uefi/abi/console.h"

namespace vorq::screens {
struct PageItemNode;
}

namespace vorq::test {

class SetupFixture {
 public:
  SetupFixture();
  ~SetupFixture();

  // ---- Power

  // An option whose system starts and never returns. Without any, there is one named "Disk".
  void AddBootOption(StringView name, uint32_t attributes = kLoadOptionActive);
  // Starts a driver, such as a board's, that lives until the next Reboot.
  template <typename Resident, typename... Arguments>
  Resident& Add(Arguments&&... arguments) {
    const auto resident = std::make_shared<Resident>(std::forward<Arguments>(arguments)...);
    residents_.push_back(resident);
    if constexpr (requires { resident->Start(); }) static_cast<void>(resident->Start());
    return *resident;
  }

  // Starts the board's form owner, which stores the default settings, and the driver.
  void PowerOn();
  // Powers on if need be, and presses the key during POST.
  void EnterSetup(uint16_t key = SCAN_DELETE);
  // Keeps what a reset keeps. The machine is off afterwards.
  void Reboot();

  static bool InSetup();
  bool WasReset();

  // ---- Input

  void Press(uint16_t scan_code, uint32_t shift = 0);
  // Enter is "\r", Tab "\t" and Backspace "\b".
  void Type(StringView text);
  void Enter() { Type(u"\r"); }
  void MoveTo(gfx::Point position);
  void Click(gfx::Point position, PointerButtonCode button = PointerButtonCode::Left);
  // The last drawn of the texts in sight that are exactly this, apart from leading blanks.
  void Click(StringView text) { Click(Locate(text)); }
  // Presses Down until the focus is on this text or in its row.
  void GoTo(StringView text);
  // Goes to each row in turn and presses Enter, after a click on the tab.
  void Open(StringView tab, const std::vector<String>& rows = {});
  // Goes to the one-of, opens its list and clicks the option.
  void Choose(StringView prompt, StringView option);
  void Advance(int milliseconds);
  // Runs `code` inside the session's loop, as a driver's timer would; it may open a modal dialog.
  void InLoop(std::function<void()> code);

  // ---- What is on the page in front

  // In drawing order, without leading blanks. Rows that are scrolled out of sight count.
  static std::vector<String> Texts();
  static bool Shows(StringView text);
  // The middle of a text in sight; the test fails when there is none.
  static gfx::Point Locate(StringView text);
  static std::optional<gfx::Point> FindInSight(StringView text);
  // The texts of the focused widget, or of its whole row on a form, joined by " | ".
  static String Focused();
  // The form's row with this prompt, shown or not; null when there is none.
  static screens::PageItemNode* Row(StringView prompt);
  // What its value shows: a text, or "On" or "Off" for a switch.
  static String ValueOf(StringView prompt);

  // The colour is 0xRRGGBB; the file is build/<preset>/screens/<name>.png.
  uint32_t PixelAt(gfx::Point position);
  void SaveScreenshot(const std::string& name);

  // ---- Settings

  // Empty when there is no such variable.
  Bytes Stored(StringView name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE);
  uint64_t Stored(const forms::FormField& field);
  // After PowerOn and before EnterSetup.
  void Store(const forms::FormField& field, uint64_t value);
  // With the edits.
  static uint64_t Cached(const forms::FormField& field);

  fake::Firmware firmware;
  // Where the driver's updater looks for new firmware; changes count at the next PowerOn.
  settings::UpdateServers update_servers = settings::kUpdateServers;
  // The names of the boot options that were started.
  std::vector<String> booted;

 private:
  struct Board;

  void PrepareFirmware();
  void PowerOff();

  DriverFile driver_file_{firmware};
  std::vector<String> boot_options_;
  std::vector<std::shared_ptr<void>> residents_;
  std::unique_ptr<Board> board_;
};

}  // namespace vorq::test
