// The driver on the fake firmware, seen by another driver that prints and shows boxes.
#pragma once

#include <gmock/gmock.h>

#include "contracts/engine_setup_record.h"
#include "contracts/post_manager.h"
#include "driver/driver.h"
#include "fake/clock.h"
#include "fake/console.h"
#include "fake/display.h"
#include "fake/firmware.h"
#include "fake/keyboard.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "fake/volume.h"
#include "support/driver_file.h"
#include "uefi/protocol.h"

namespace vorq::post {

class ScreenTest : public testing::Test {
 protected:
  static constexpr size_t kMode100x31 = 2;

  ScreenTest() {
    console().SetMode(kMode100x31);
    firmware_.display().SetModes({{640, 480}, {1024, 768}, {1280, 720}, {1920, 1080}}, 1);
  }
  ~ScreenTest() override { firmware_.runner().Stop(); }

  void StartDriver(LogoMode mode = LogoMode::Text) {
    const EngineSetupRecord record = {.logo_mode = mode};
    firmware_.variables().Put(EngineSetupRecord::kName, EngineSetupRecord::kGuid,
                              ToVector(BytesOf(record)));
    ASSERT_EQ(driver_.emplace().SetupEngineEntry(), EFI_SUCCESS);
    manager_ = uefi::FindProtocol<PostManagerProtocol>();
    ASSERT_NE(manager_, nullptr);
  }

  fake::TextScreen& console() { return firmware_.text_screen(); }
  fake::Display& display() { return firmware_.display(); }
  fake::Keyboard& keyboard() { return firmware_.keyboard(); }

  uint8_t AttributeOf(StringView text) {
    const auto at = console().Find(text);
    return at ? console().At(at->column, at->row).attribute : 0;
  }

  fake::Firmware firmware_;
  test::DriverFile driver_file_{firmware_};
  std::optional<Driver> driver_;
  PostManagerProtocol* manager_ = nullptr;
};

}  // namespace vorq::post
