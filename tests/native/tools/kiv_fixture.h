// The setup on a board with sensors, two memory modules and three visible boot options.
#pragma once

#include <gtest/gtest.h>

#include "base/color_escape.h"
#include "reference_board/common/settings.h"
#include "reference_board/inventory/inventory.h"
#include "reference_board/sensors/sensors.h"
#include "support/setup_fixture.h"
#include "uefi/variable.h"

namespace vorq::test {

class KivFixture : public testing::Test, protected SetupFixture {
 protected:
  KivFixture() {
    AddBootOption(u"First System");
    // Stands second, so places in the visible list and in the stored order differ from here on.
    AddBootOption(u"Hidden Tool", kLoadOptionActive | kLoadOptionHidden);
    AddBootOption(u"Second System");
    AddBootOption(u"Rescue Stick");
    SetBoard(u"memory_mb", u"16384");
    SetBoard(u"processor_name", u"Reference Eight-Core Desktop Processor");
  }

  static void SetBoard(StringView setting, StringView text) {
    // Stored as bare UTF-16 units without a terminating null: "16384" takes 10 bytes.
    const ByteView bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2);
    ASSERT_EQ(uefi::WriteVariable({setting, board::kSettingsVendor}, uefi::kStored, bytes),
              EFI_SUCCESS);
  }

  // The constructor leaves this to the test, and it comes before EnterSetup; without it the setup
  // runs with no sensors and no inventory.
  void FitBoard() {
    Add<board::Sensors>();
    Add<board::Inventory>();
  }
};

}  // namespace vorq::test
