// A password that has been set or typed is left nowhere that others can read.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/boot_platform.h"
#include "contracts/hdd_security.h"
#include "fake/console.h"
#include "fake/device_path.h"
#include "fake/disk.h"
#include "fake/freed_memory.h"
#include "fake/handles.h"
#include "fake/hii.h"
#include "fake/network.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "native/whole/machine.h"
#include "support/form_owner.h"
#include "support/update_server.h"
#include "uefi/variable.h"

namespace vorq::test {
namespace {

// Digits, for letters are folded to one case.
constexpr StringView kSecret = u"73914682";
constexpr EFI_STRING_ID kMostStrings = 0x1000;

bool HoldsSecret(ByteView data) {
  const std::string narrow = Narrow(kSecret);
  return !std::ranges::search(data, ElementBytes(kSecret)).empty() ||
         !std::ranges::search(data, ElementBytes(narrow)).empty();
}

// A drive that keeps its user password in its own hidden sectors, where nothing else reads it.
struct Drive : HddSecurityProtocol {
  Drive() : HddSecurityProtocol{.bus = HddBus::Other, .model = "Vault"} {
    GetStatus = [](Self* self, uint16_t* status) {
      const Drive& drive = Of(self);
      *status = kSupported | (drive.password[0] != 0 ? kEnabled : 0) | (drive.locked ? kLocked : 0);
      return EFI_SUCCESS;
    };
    GetPasswordFlags = [](Self* self, uint32_t* flags) {
      *flags = Of(self).password[0] != 0 ? kUserInstalled : 0;
      return EFI_SUCCESS;
    };
    SetPassword = [](Self* self, HddPasswordKind kind, const char* text, uint16_t) {
      if (kind != HddPasswordKind::User) return EFI_UNSUPPORTED;
      std::ranges::copy_n(text, kLongestHddPassword, Of(self).password.begin());
      return EFI_SUCCESS;
    };
    Unlock = [](Self* self, HddPasswordKind kind, const char* text) {
      Drive& drive = Of(self);
      drive.checks += 'u';
      if (kind != HddPasswordKind::User || drive.password.data() != std::string_view(text)) {
        return EFI_DEVICE_ERROR;
      }
      drive.locked = false;
      return EFI_SUCCESS;
    };
    ClearPassword = [](Self* self, HddPasswordKind kind, const char* current) {
      Drive& drive = Of(self);
      drive.checks += 'c';
      if (kind != HddPasswordKind::User || drive.password.data() != std::string_view(current)) {
        return EFI_DEVICE_ERROR;
      }
      drive.password = {};
      return EFI_SUCCESS;
    };
    FreezeLock = [](Self*) { return EFI_SUCCESS; };
  }
  static Drive& Of(Self* self) { return static_cast<Drive&>(*self); }

  // Each start is a power-on, which locks a drive that has a password.
  void Fit(fake::Handles& handles) {
    locked = password[0] != 0;
    handles.Install<HddSecurityProtocol>(*this, handles.InstallPath(fake::PciNodes(2)));
    handles.Install(kHddSecurityReadyGuid, nullptr);
  }

  // Whether no record of the setup driver's holds a password.
  bool RecordsNoPassword() const {
    const std::span records(*device_records, *device_count);
    return std::ranges::all_of(records, [](const HddSecurityDeviceRecord& record) {
      return record.password == HddPassword{};
    });
  }

  HddPassword password = {};
  bool locked = false;
  std::string checks;  // 'u' for each unlock, 'c' for each clear.
};

// The watch outlives the machine, so that its switch-off is searched too.
class SecretsTest : public testing::Test, protected fake::FreedMemoryWatch, protected Machine {
 protected:
  SecretsTest() : FreedMemoryWatch(kSecret) {}

  // An add-in card whose settings are exported: those of the pages below its first.
  void FitMore() override {
    using namespace ifr;
    constexpr EFI_GUID kCard = "2F6A4C1E-93B7-4D58-A0E2-7C15B8D96F34"_guid;
    enum Id : uint16_t { kSpeed = 3, kSlow, kFast };
    uefi::WriteVariable({u"Card", kCard}, uefi::kStored, Bytes{1});
    Add<FormOwner>(Formset(kCard, EfiVarStore(1, kCard, "Card", 1) + Form(1, Ref(2)) +
                                      Form(2, OneOf({1, 1, 0, 0, kSpeed},
                                                    Option(kSlow, 1) + Option(kFast, 2)))),
                   std::vector<String>{u"Card", u"Form", u"Speed", u"Slow", u"Fast"});
  }

  // The change log is one of the variables. The settings are exported from setup.
  void ExpectNoTrace() {
    EXPECT_EQ(TakeFindings(), "") << "in freed memory";
    EXPECT_FALSE(HoldsSecret(ElementBytes(firmware.log().trace)));
    EXPECT_FALSE(Shows(kSecret));
    EXPECT_FALSE(firmware.text_screen().Shows(kSecret));
    for (const fake::Variable& write : firmware.variables().writes) {
      EXPECT_FALSE(HoldsSecret(write.data)) << Narrow(write.name);
    }
    for (EFI_HII_HANDLE package : firmware.hii().handles()) {
      for (EFI_STRING_ID id = 1; id < kMostStrings; ++id) {
        const String text = firmware.hii().Text(package, id).value_or(u"");
        EXPECT_FALSE(HoldsSecret(ElementBytes(text))) << "string " << id;
      }
    }
  }

  void EnterSecret() {
    Type(kSecret);
    Enter();
  }

  // What Kesto Profile writes for a person to read.
  void ExpectNoTraceInExportedSettings() {
    Open(u"Tools", {u"Kesto Profile"});
    Press(SCAN_F2, EFI_LEFT_CONTROL_PRESSED);
    Type(u"all\r");
    const std::optional<Bytes> text = stick_.Content(u"all_setting.txt");
    ASSERT_TRUE(text.has_value());
    ASSERT_NE(Utf16FromBytes(*text).find(u"Speed [Slow]"), String::npos);
    EXPECT_FALSE(HoldsSecret(*text));
    Enter();
    Press(SCAN_ESC);
    Enter();
  }

  fake::Disk& stick_ = firmware.AddDisk(fake::Bus::Usb);
  Drive drive_;
};

TEST_F(SecretsTest, TheSetupPassword) {
  Restart();
  EnterAdvancedMode();
  // A password that is typed and then declined stays nowhere either.
  Open(u"Main", {u"Security", u"Administrator Password"});
  Type(kSecret);
  Press(SCAN_ESC);
  ASSERT_FALSE(Shows(u"Confirm New Password"));
  ExpectNoTrace();
  Enter();
  EnterSecret();
  EnterSecret();
  Enter();
  ExpectNoTraceInExportedSettings();
  Press(SCAN_F10);
  Enter();
  ASSERT_TRUE(WasReset());
  ExpectNoTrace();

  Restart();
  StartPost();
  Press(SCAN_DELETE);
  Advance(1000);
  ASSERT_FALSE(Shows(u"Main"));
  EnterSecret();
  ASSERT_TRUE(firmware.runner().RunUntil([] { return Shows(u"Main"); }));
  ExpectNoTrace();
}

TEST_F(SecretsTest, TheDrivePassword) {
  Restart();
  drive_.Fit(firmware.handles());
  EnterAdvancedMode();
  Open(u"Main", {u"Security", u"Vault", u"Set User Password"});
  EnterSecret();
  EnterSecret();
  Enter();
  // The drive takes it at once.
  ASSERT_EQ(drive_.password.data(), Narrow(kSecret));
  ExpectNoTraceInExportedSettings();
  ExpectNoTrace();

  // Its storage driver comes after ours, and the prompt waits for the password.
  Restart();
  firmware.runner().Start([this] { drive_.Fit(firmware.handles()); });
  ASSERT_TRUE(firmware.text_screen().Shows(u"Enter User password:"));
  EnterSecret();
  EXPECT_FALSE(drive_.locked);
  EXPECT_TRUE(drive_.RecordsNoPassword());
  ExpectNoTrace();

  // Replaced in setup, where the current password is asked for: it stays nowhere either.
  EnterAdvancedMode();
  Open(u"Main", {u"Security", u"Vault", u"Set User Password"});
  EnterSecret();
  Type(u"2468\r2468\r\r");
  ASSERT_EQ(drive_.password.data(), std::string_view("2468"));
  EXPECT_TRUE(drive_.RecordsNoPassword());
  ExpectNoTrace();

  // Cleared with the current password, which the drive checks once: a wrong one is refused.
  drive_.checks.clear();
  GoTo(u"Set User Password");
  Enter();
  Type(u"1357\r\r\r\r");
  ASSERT_TRUE(Shows(u"Invalid Current Password. Retry?"));
  EXPECT_EQ(drive_.checks, "c");
  Enter();
  Type(u"2468\r\r\r\r");
  EXPECT_EQ(drive_.password, HddPassword{});
  EXPECT_EQ(drive_.checks, "cc");
  EXPECT_TRUE(drive_.RecordsNoPassword());
}

TEST_F(SecretsTest, ThePppoePassword) {
  constexpr uefi::VariableKey kStack{u"NetworkStackVar",
                                     "D1405D16-7AFC-4695-BB12-4145459D3695"_guid};
  Restart();
  update_servers = kTestServers;
  uefi::WriteVariable({kEnterKivUpdateName, kEnterKivUpdateGuid}, uefi::kStored, Bytes{1});
  uefi::Variable stack = *uefi::ReadVariable(kStack);
  stack.data[0] = 1;
  uefi::WriteVariable(kStack, stack.attributes, stack.data);
  EnterSetup();
  auto& card = Add<fake::NetworkCard>();
  Add<UpdateServer>(card);
  for (const StringView text : {u"via Internet", u"Next", u"PPPoE", u"Next"}) Click(text);
  Type(u"name\t");
  Type(kSecret);
  Click(u"OK");
  Advance(4000);
  ASSERT_NE(firmware.log().trace.find("Login_Name = name"), std::string::npos);
  ExpectNoTrace();

  // Back in setup, through the updater's door.
  Click(u"OK");
  Press(SCAN_ESC);
  Click(u"Yes");
  if (!Shows(u"Main")) Press(SCAN_F7);
  ExpectNoTraceInExportedSettings();
}

}  // namespace
}  // namespace vorq::test
