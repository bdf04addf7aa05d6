// A password that has been set or typed is left nowhere that others can read.
#include <gtest/gtest.h>

#include <algorithm>

#include "contracts/boot_platform.h"
#include "fake/hii.h"
#include "fake/network.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "native/whole/machine.h"
#include "support/update_server.h"
#include "uefi/variable.h"
#include "update/net/network.h"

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

class SecretsTest : public testing::Test, protected Machine {
 protected:
  // The change log is one of the variables.
  void ExpectNoTrace() {
    EXPECT_FALSE(HoldsSecret(ElementBytes(firmware.log().trace)));
    EXPECT_FALSE(Shows(kSecret));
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
};

TEST_F(SecretsTest, TheSetupPassword) {
  Restart();
  EnterAdvancedMode();
  Open(u"Main", {u"Security", u"Administrator Password"});
  EnterSecret();
  EnterSecret();
  Enter();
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

TEST_F(SecretsTest, ThePppoePassword) {
  constexpr uefi::VariableKey kStack{u"NetworkStackVar",
                                     "D1405D16-7AFC-4695-BB12-4145459D3695"_guid};
  Restart();
  uefi::WriteVariable({kEnterKivUpdateName, kEnterKivUpdateGuid}, uefi::kStored, Bytes{1});
  uefi::Variable stack = *uefi::ReadVariable(kStack);
  stack.data[0] = 1;
  uefi::WriteVariable(kStack, stack.attributes, stack.data);
  EnterSetup();
  auto& card = Add<fake::NetworkCard>();
  Add<net::Network>(kTestServers);
  Add<UpdateServer>(card);
  for (const StringView text : {u"via Internet", u"Next", u"PPPoE", u"Next"}) Click(text);
  Type(u"name\t");
  Type(kSecret);
  Click(u"OK");
  Advance(4000);
  ASSERT_NE(firmware.log().trace.find("Login_Name = name"), std::string::npos);
  ExpectNoTrace();
}

}  // namespace
}  // namespace vorq::test
