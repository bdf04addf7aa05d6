// The language popup, the clock's dialog, the screen capture, the boot menu and the front page.
#include <gtest/gtest.h>

#include "contracts/board_item_control.h"
#include "contracts/boot_platform.h"
#include "fake/disk.h"
#include "fake/display.h"
#include "fake/faults.h"
#include "fake/images.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "fake/volume.h"
#include "gui/core/toolkit.h"
#include "support/setup_fixture.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

constexpr EFI_GUID kLayoutVendor = "4DB88A62-6721-47A0-9082-280B00323594"_guid;
constexpr gfx::Point kClock = {920, 40};

constexpr size_t kBmpHeaderSize = 54;
constexpr size_t kBmpPixelSize = 4;
constexpr uint32_t kColourMask = 0xFFFFFF;

std::vector<uint32_t> ColoursOf(std::vector<uint32_t> pixels) {
  for (uint32_t& pixel : pixels) pixel &= kColourMask;
  return pixels;
}

// A 1024 x 768 file of four bytes to a pixel, blue first, bottom row first, read as 0xRRGGBB.
std::vector<uint32_t> CapturedPixels(ByteView bmp) {
  constexpr size_t kWidth = gui::kDesignWidth;
  constexpr size_t kHeight = gui::kDesignHeight;
  std::vector<uint32_t> pixels(kWidth * kHeight);
  for (size_t y = 0; y < kHeight; ++y) {
    for (size_t x = 0; x < kWidth; ++x) {
      const uint8_t* pixel =
          &bmp[kBmpHeaderSize + ((kHeight - 1 - y) * kWidth + x) * kBmpPixelSize];
      pixels[y * kWidth + x] = pixel[2] << 16 | pixel[1] << 8 | pixel[0];
    }
  }
  return pixels;
}

class SetupToolsTest : public testing::Test, protected test::SetupFixture {
 protected:
  SetupToolsTest() {
    AddBootOption(u"First");
    AddBootOption(u"Inactive", 0);
    AddBootOption(u"Third");
    EFI_TIME time = {.Year = 2024, .Month = 2, .Day = 29, .Hour = 23, .Minute = 5};
    uefi::RuntimeServices().SetTime(&time);
  }

  void Drag(StringView item, StringView onto) {
    const gfx::Point from = Locate(item);
    const gfx::Point to = Locate(onto);
    MoveTo(from);
    firmware.pointer().Press();
    for (int step = 1; step <= 10; ++step) {
      MoveTo({from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
    }
    firmware.pointer().Lift();
  }

  void GoToFrontPage() {
    EnterSetup();
    Open(u"Exit", {u"Front Page"});
    Enter();
    ASSERT_TRUE(Shows(u"Start"));
  }
};

TEST_F(SetupToolsTest, ALanguageIsShownAndStoredAtOnce) {
  EnterSetup();
  Click(u"English");
  SaveScreenshot("language_popup");
  Click(u"Français");
  EXPECT_EQ(AsciiFromBytes(Stored(u"PlatformLang")), "fr-FR");
  EXPECT_TRUE(Shows(u"Français"));
  EXPECT_FALSE(Shows(u"Exit"));
}

TEST_F(SetupToolsTest, ANewYearLowersTheDayAndAFailedSaveKeepsTheDialog) {
  EnterSetup();
  Click(kClock);
  SaveScreenshot("date_time");
  Type(u"\t\t2023\r");
  firmware.faults().Fail("SetTime", EFI_DEVICE_ERROR);
  Click(u"Save");
  EXPECT_TRUE(Shows(u"The clock could not be set."));
  Enter();
  EXPECT_EQ(uefi::GetTime()->Year, 2024);
  Click(u"Save");
  EXPECT_EQ(uefi::GetTime()->Year, 2023);
  EXPECT_EQ(uefi::GetTime()->Day, 28);
}

TEST_F(SetupToolsTest, TheSecondsRunUntilAnEditWhichCancelDrops) {
  EnterSetup();
  Click(kClock);
  const std::vector<String> at_first = Texts();
  Advance(3000);
  EXPECT_NE(Texts(), at_first);
  Type(u"1\r");
  const std::vector<String> edited = Texts();
  Advance(3000);
  EXPECT_EQ(Texts(), edited);
  Click(u"Cancel");
  EXPECT_EQ(uefi::GetTime()->Month, 2);
}

TEST_F(SetupToolsTest, ACaptureWithoutAStickFails) {
  EnterSetup();
  Press(SCAN_F12);
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
}

TEST_F(SetupToolsTest, ABoardCanSwitchOffTheBootMenusKeyButNotItsButton) {
  firmware.runner().LimitWaitForAnimations(20);
  PowerOn();
  const uefi::VariableKey key = BoardItemControl::kKey;
  firmware.variables().Put(key.name, key.vendor, Bytes(sizeof(BoardItemControl)));
  EnterSetup();
  Press(SCAN_F7);
  Press(SCAN_F1);  // Kiv Mode has no help either.
  Press(SCAN_F8);
  Click(u"Boot Menu(F8)");
  Enter();
  EXPECT_EQ(booted, std::vector<String>{u"First"});
}

TEST_F(SetupToolsTest, ACaptureIsWholeOrFailsAndLeavesTheDialogUnderIt) {
  fake::Disk& stick = firmware.AddDisk(fake::Bus::Usb);
  EnterSetup();
  Press(SCAN_F5);
  firmware.faults().Fail("File.Write", EFI_VOLUME_FULL);
  Press(SCAN_F12);
  SaveScreenshot("capture");
  Enter();
  EXPECT_TRUE(Shows(u"Screen Capture Failed"));
  EXPECT_TRUE(stick.List().empty());
  Enter();

  const std::vector<uint32_t> screen = firmware.display().pixels();
  Press(SCAN_F12);
  Enter();
  EXPECT_TRUE(Shows(u"Screen Capture Successfully"));
  ASSERT_EQ(stick.List().size(), 1U);
  EXPECT_TRUE(stick.List()[0].starts_with(u"24022923"));
  const Bytes bmp = stick.Content(stick.List()[0]).value();
  ASSERT_EQ(bmp.size(), 3145782U);
  EXPECT_EQ(CapturedPixels(bmp), ColoursOf(screen));
  Enter();
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?"));
  Enter();
  EXPECT_FALSE(Shows(u"Load Optimized Defaults?"));
}

TEST_F(SetupToolsTest, TheBootMenuSkipsDisabledEntries) {
  firmware.runner().LimitWaitForAnimations(20);
  EnterSetup();
  Press(SCAN_F8);
  EXPECT_FALSE(Shows(u"Boot Menu"));
  Press(SCAN_F7);
  Press(SCAN_F8);
  EXPECT_FALSE(Shows(u"Inactive"));
  Press(SCAN_DOWN);
  Enter();
  EXPECT_EQ(booted, std::vector<String>{u"Third"});
}

TEST_F(SetupToolsTest, TheTilesKeepTheirStoredOrder) {
  firmware.variables().Put(u"FPLayoutOrder", kLayoutVendor, Bytes{9, 0, 8, 0, 7, 0, 6, 0, 5, 0});
  GoToFrontPage();
  SaveScreenshot("front_page");
  EXPECT_LT(Locate(u"Boot Menu").x, Locate(u"Enter Setup").x);
  Click(u"Boot Menu");
  SaveScreenshot("bbs_popup");
  Click(u"Third");
  EXPECT_EQ(booted, std::vector<String>{u"Third"});
}

TEST_F(SetupToolsTest, TheShellTileComesBackToTheFrontPageAndTheExitTileBootsOn) {
  const Bytes shell = {'s', 'h', 'e', 'l', 'l'};
  int shells = 0;
  firmware.images().Define(shell, [&shells](EFI_HANDLE) {
    ++shells;
    return EFI_SUCCESS;
  });
  firmware.AddVolume().AddSection(kBuiltInShellFile, EFI_SECTION_PE32, shell);
  GoToFrontPage();
  Click(u"EFI Shell");
  EXPECT_EQ(shells, 1);
  EXPECT_TRUE(Shows(u"Start"));
  Click(u"Exit");
  firmware.runner().RunUntil([this] { return !booted.empty(); });
  EXPECT_EQ(booted, std::vector<String>{u"First"});
  EXPECT_FALSE(WasReset());
}

TEST_F(SetupToolsTest, DraggedBootOrderAndTilesSurviveTheNextSave) {
  GoToFrontPage();
  Click(u"Boot Order");
  SaveScreenshot("boot_order_popup");
  Drag(u"Third", u"First");
  Press(SCAN_ESC);
  Enter();
  Drag(u"Boot Menu", u"Enter Setup");
  EXPECT_LT(Locate(u"Boot Menu").x, Locate(u"Enter Setup").x);
  Click(u"Enter Setup");
  Press(SCAN_F10);
  Enter();
  EXPECT_EQ(Stored(u"BootOrder").front(), 2);
  EXPECT_EQ(Stored(u"FPLayoutOrder", kLayoutVendor), (Bytes{9, 0, 5, 0, 6, 0, 7, 0, 8, 0}));
}

}  // namespace
}  // namespace vorq::screens
