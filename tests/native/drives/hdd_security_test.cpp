/*
 * Drives the password prompt for locked disks with typed keys and checks what reaches the drive.
 * The prompt runs under the fake runner: a test starts it, types, then asks whether it is still
 * running. The fake drive notes each attempt, and changes to its status or flags must come before
 * the prompt starts.
 */
#include "post/security/hdd_security.h"

#include <gmock/gmock.h>

#include "fake/console.h"
#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/keyboard.h"
#include "fake/runner.h"
#include "post/boot/status_codes.h"
#include "post/security/hdd_unlock.h"
#include "support/boot_fixture.h"

namespace vorq::post {
namespace {

// A locked drive whose user password is "ABC" and whose master password is "XYZ".
struct Drive : HddSecurityProtocol {
  Drive() : HddSecurityProtocol{.model = "Disk    "} {
    GetStatus = [](Self* self, uint16_t* value) { return *value = Of(self).status, EFI_SUCCESS; };
    GetPasswordFlags = [](Self* self, uint32_t* value) {
      return *value = Of(self).flags, EFI_SUCCESS;
    };
    FreezeLock = [](Self* self) { return ++Of(self).freezes, EFI_SUCCESS; };
    Unlock = [](Self* self, HddPasswordKind kind, const char* text) {
      const bool is_user = kind == HddPasswordKind::User;
      // The attempt is noted before the text is compared, so right and wrong passwords both count.
      Of(self).tries += is_user ? 'u' : 'm';
      return std::string_view(text) == (is_user ? "ABC" : "XYZ") ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    };
  }
  // The lambdas capture nothing and reach the test's state through this cast, which holds because
  // the protocol is the base of Drive.
  static Drive& Of(Self* self) { return static_cast<Drive&>(*self); }

  uint16_t status = kSupported | kEnabled | kLocked;
  uint32_t flags = kMasterUsable;
  std::string tries;
  int freezes = 0;
};

class HddSecurityTest : public BootTest {
 protected:
  HddSecurityTest() {
    Start();
    fake::Handles& handles = firmware_.handles();
    handles.Install<HddSecurityProtocol>(drive_, handles.InstallPath(fake::PciNodes(2)));
  }

  void Prompt() {
    firmware_.runner().Start([this] { UnlockHddsAtPost(post_); });
  }
  bool Shows(StringView text) { return firmware_.text_screen().Find(text).has_value(); }

  Drive drive_;
};

TEST_F(HddSecurityTest, EscapeLeavesAllFiveTriesToTheMasterPassword) {
  Prompt();
  EXPECT_TRUE(Shows(u"HDD0:Disk"));
  firmware_.keyboard().Press(SCAN_ESC);
  // A wrong password takes two returns, one to enter it and one to go on. The last is typed as
  // "xyz" but matches "XYZ", so it arrives in upper case.
  firmware_.keyboard().Type(u"a\r\rb\r\rc\r\rd\r\rxyz\r");
  EXPECT_FALSE(firmware_.runner().running());
  EXPECT_EQ(drive_.tries, "mmmmm");
  EXPECT_TRUE(post_.hdd_security().GetHddSecurityDevice(0)->unlocked_by_master);
  EXPECT_THAT(firmware_.log().error_codes, IsEmpty());
}

TEST_F(HddSecurityTest, WithoutAMasterPasswordThreeTriesEndItAndTheDriveIsNotAskedAgain) {
  drive_.flags = 0;
  Prompt();
  firmware_.keyboard().Type(u"a\r\rb\r\rc\r\r\r");
  Prompt();
  EXPECT_FALSE(firmware_.runner().running());
  // The second prompt adds no attempt and no second error code.
  EXPECT_EQ(drive_.tries, "uuu");
  EXPECT_THAT(firmware_.log().error_codes, ElementsAre(kCodeDriveLocked));
}

TEST_F(HddSecurityTest, ADriveWithoutTriesLeftOnlyAsksForAPowerCycle) {
  drive_.status |= HddSecurityProtocol::kCountExpired;
  Prompt();
  EXPECT_TRUE(Shows(u"Power-off the system and then power it on to unlock the drive"));
  firmware_.keyboard().Type(u"\r");
  EXPECT_FALSE(firmware_.runner().running());
  EXPECT_THAT(firmware_.log().error_codes, IsEmpty());
}

TEST_F(HddSecurityTest, NoRecordKeepsThePasswordAndTheDriveIsFrozenOnce) {
  Prompt();
  firmware_.keyboard().Type(u"abc\r");
  // The record is reached through the drive's own pointer, where other drivers could read a
  // password left behind.
  const HddSecurityDeviceRecord& shared = **drive_.device_records;
  EXPECT_FALSE(shared.locked);
  EXPECT_EQ(shared.password, HddPassword{});
  FinishHddSecurity(post_);
  FinishHddSecurity(post_);
  EXPECT_EQ(drive_.freezes, 1);
}

}  // namespace
}  // namespace vorq::post
