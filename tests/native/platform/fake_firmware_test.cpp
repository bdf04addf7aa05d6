// The fake is only worth having while it refuses what real firmware refuses.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fake/device_path.h"
#include "fake/disk.h"
#include "fake/events.h"
#include "fake/faults.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/images.h"
#include "fake/keyboard.h"
#include "fake/pool.h"
#include "fake/runner.h"
#include "fake/variables.h"

namespace vorq::fake {
namespace {

constexpr EFI_GUID kVendor = "01234567-89ab-cdef-0123-456789abcdef"_guid;

void Count(EFI_EVENT /*event*/, void* counter) { ++*static_cast<int*>(counter); }

class FakeFirmwareTest : public testing::Test {
 protected:
  EFI_STATUS Set(const char16_t* name, uint32_t attributes, const Bytes& data) {
    return firmware_.runtime_services().SetVariable(name, &kVendor, attributes, data.size(),
                                                    data.data());
  }

  EFI_BOOT_SERVICES& Boot() { return firmware_.boot_services(); }

  char16_t WaitForCharacter() {
    auto* input = firmware_.system_table()->ConIn;
    size_t index = 0;
    EFI_INPUT_KEY key{};
    Boot().WaitForEvent(1, &input->WaitForKey, &index);
    input->ReadKeyStroke(input, &key);
    return key.UnicodeChar;
  }

  Firmware firmware_;
};

TEST_F(FakeFirmwareTest, MisuseFailsTheTest) {
  int not_from_the_pool = 0;
  EXPECT_NONFATAL_FAILURE(Boot().FreePool(&not_from_the_pool), "does not own");

  const EFI_TPL tpl = Boot().RaiseTPL(TPL_NOTIFY);
  EXPECT_NONFATAL_FAILURE(Set(u"A", kStored, {1}), "SetVariable called at priority 16");
  Boot().RestoreTPL(tpl);

  EFI_EVENT event = nullptr;
  Boot().CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &event);
  Boot().CloseEvent(event);
  EXPECT_NONFATAL_FAILURE(Boot().CloseEvent(event), "not open");

  firmware_.pool().Allocate(24);
  EXPECT_NONFATAL_FAILURE(firmware_.Reboot(), "leaked, of sizes 24");
}

TEST_F(FakeFirmwareTest, NotificationsWaitForThePriorityToDrop) {
  int ticks = 0;
  EFI_EVENT timer = nullptr;
  Boot().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &ticks, &timer);
  Boot().SetTimer(timer, TimerPeriodic, 100'000);
  Boot().Stall(35 * kMillisecond);
  EXPECT_EQ(ticks, 3);

  const EFI_TPL tpl = Boot().RaiseTPL(TPL_CALLBACK);
  Boot().Stall(kSecond);
  EXPECT_EQ(ticks, 3);
  Boot().RestoreTPL(tpl);
  EXPECT_EQ(ticks, 4);
}

TEST_F(FakeFirmwareTest, VariablesKeepTheirAttributesAndSurviveAPowerCut) {
  EXPECT_EQ(Set(u"A", kStored, {1}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"A", kStoredForRuntime, {2}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"B", EFI_VARIABLE_RUNTIME_ACCESS, {2}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Set(u"Volatile", EFI_VARIABLE_BOOTSERVICE_ACCESS, {3}), EFI_SUCCESS);

  firmware_.faults().CutPowerAt("SetVariable", 2);
  firmware_.runner().Start([&] {
    for (const uint8_t value : {4, 5}) Set(u"A", kStored, {value});
  });
  EXPECT_EQ(firmware_.runner().reset(), EfiResetShutdown);
  firmware_.Reboot();
  EXPECT_EQ(firmware_.variables().Data(u"A", kVendor), Bytes{4});
  EXPECT_EQ(firmware_.variables().Data(u"Volatile", kVendor), std::nullopt);

  firmware_.variables().LeaveRoom(0);
  EXPECT_EQ(Set(u"A", kStored, {6}), EFI_OUT_OF_RESOURCES);
}

TEST_F(FakeFirmwareTest, BlockingCodeRunsOnlyWhenTheTestLetsIt) {
  String typed;
  Runner& runner = firmware_.runner();
  runner.Start([&] {
    for (;;) typed += WaitForCharacter();
  });
  firmware_.keyboard().Type(u"ab");
  EXPECT_EQ(typed, u"ab");

  const Microseconds before = firmware_.clock().now();
  runner.RunFor(kSecond);
  EXPECT_EQ(firmware_.clock().now(), before + kSecond);
  runner.Stop();
  EXPECT_FALSE(runner.running());
  EXPECT_EQ(firmware_.events().tpl(), TPL_APPLICATION);

  firmware_.keyboard().TypeWhenIdle(u"c");
  EXPECT_EQ(WaitForCharacter(), u'c');
}

TEST_F(FakeFirmwareTest, LoadsAnImageFromADiskUntilItIsPulled) {
  Disk& disk = firmware_.AddDisk(Bus::Usb);
  disk.Put(u"\\EFI\\Boot\\app.efi", Bytes{1, 2});
  firmware_.images().Define(Bytes{1, 2}, [](EFI_HANDLE) { return EFI_ABORTED; });
  const Bytes path = Ended(Join({disk.path(), FileNode(u"\\efi\\BOOT\\APP.EFI")}));
  EFI_HANDLE image = nullptr;
  const auto load = [&] {
    return Boot().LoadImage(true, firmware_.image_handle(),
                            reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()), nullptr,
                            0, &image);
  };
  ASSERT_EQ(load(), EFI_SUCCESS);
  EXPECT_EQ(Boot().StartImage(image, nullptr, nullptr), EFI_ABORTED);
  disk.Unplug();
  EXPECT_EQ(load(), EFI_NOT_FOUND);
}

TEST_F(FakeFirmwareTest, StringsSurviveExportAndConfigurationTextIsLittleEndian) {
  Hii& hii = firmware_.hii();
  EFI_HII_HANDLE handle = hii.Add(PackageList(kVendor, {StringPackage("en-US", {u"One"})}));
  EFI_STRING_ID id = 0;
  hii.NewString(handle, &id, "de-DE", nullptr, u"Zwei", nullptr);
  size_t size = 0;
  EXPECT_EQ(hii.GetString("de-DE", handle, 1, nullptr, &size, nullptr), EFI_INVALID_LANGUAGE);
  ASSERT_EQ(hii.ExportPackageLists(handle, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  Bytes exported(size);
  hii.ExportPackageLists(handle, &size, exported.data());
  EXPECT_EQ(hii.Text(hii.Add(exported, firmware_.image_handle()), id, "de-DE"), u"Zwei");

  firmware_.variables().Put(u"A", kVendor, {1, 2, 3});
  const auto* routing = firmware_.handles().Find<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const String header = u"GUID=67452301ab89efcd0123456789abcdef&NAME=0041&PATH=7fff0400";
  const String change = header + u"&OFFSET=1&WIDTH=2&VALUE=a0b";
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  EXPECT_EQ(routing->RouteConfig(routing, change.c_str(), &progress), EFI_SUCCESS);
  ASSERT_EQ(routing->ExtractConfig(routing, header.c_str(), &progress, &results), EFI_SUCCESS);
  EXPECT_EQ(results, header + u"&OFFSET=0000&WIDTH=0003&VALUE=0a0b01");
  Boot().FreePool(results);
}

}  // namespace
}  // namespace vorq::fake
