// The pages of the internet update, worked as a person would.
#include <gmock/gmock.h>

#include <random>

#include "contracts/boot_platform.h"
#include "contracts/setup_variable.h"
#include "fake/disk.h"
#include "fake/faults.h"
#include "support/setup_fixture.h"
#include "support/update_server.h"
#include "uefi/variable.h"
#include "update/net/network.h"

namespace vorq::update {
namespace {

using net::Ipv4Address;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr uefi::VariableKey kEnterUpdater{kEnterKivUpdateName, kEnterKivUpdateGuid};
constexpr uefi::VariableKey kSetup{SetupVariable::kName, SetupVariable::kGuid};
constexpr uefi::VariableKey kStack{u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-4145459D3695"_guid};
constexpr int kRingX = 256;

class InternetPages : public testing::Test, protected test::SetupFixture {
 protected:
  explicit InternetPages(const settings::UpdateServers& servers = settings::kUpdateServers) {
    update_servers = servers;
    PowerOn();
    uefi::WriteVariable(kEnterUpdater, uefi::kStored, Bytes{1});
    Change(kStack, 0, 1);
    EnterSetup();
  }

  static void Change(const uefi::VariableKey& key, size_t offset, uint8_t value) {
    uefi::Variable variable = *uefi::ReadVariable(key);
    variable.data[offset] = value;
    uefi::WriteVariable(key, variable.attributes, variable.data);
  }
  void Pick(StringView choice) {
    Click(choice);
    Click(u"Next");
  }
  test::UpdateServer& AddServer() {
    card_ = &Add<fake::NetworkCard>();
    auto& server = Add<test::UpdateServer>(*card_);
    server.files[test::kIndexPath] = ToVector(ElementBytes(std::string(test::kNewerIndex)));
    return server;
  }

  fake::NetworkCard* card_ = nullptr;
};

// As a build with server names would have it.
class InternetPagesWithServers : public InternetPages {
 protected:
  InternetPagesWithServers() : InternetPages(test::kTestServers) {}
};

TEST_F(InternetPages, AChoiceActsOnTheSecondPressAndNoServerIsBuiltIn) {
  Add<fake::NetworkCard>();
  Click(u"Next");
  Click(u"via Storage Devices(s)");
  Click(gfx::Point{kRingX, Locate(u"via Internet").y});
  EXPECT_TRUE(Shows(u"Please select the BIOS update method."));
  SaveScreenshot("net_method");
  Click(u"via Internet");
  EXPECT_EQ(Focused(), u"DHCP");
  Press(SCAN_F10);
  Enter();
  SaveScreenshot("net_type");
  Enter();
  EXPECT_TRUE(Shows(u"Connection Failed."));
  SaveScreenshot("net_failed");
  Enter();
  EXPECT_TRUE(Shows(u"Internet (Offline)"));
}

TEST_F(InternetPages, TheStackIsSwitchedOnWithAResetOnlyOnceThatIsStored) {
  Change(kSetup, SetupVariable::kLaunchCsm, 1);
  Change(kSetup, SetupVariable::kNetworkRomPolicy, 5);
  Bytes expected = *uefi::GetVariableCopy(kSetup);
  Pick(u"via Internet");
  Click(u"No");
  EXPECT_EQ(*uefi::GetVariableCopy(kSetup), expected);

  uefi::DeleteVariable(kStack);
  Click(u"Next");
  firmware.faults().Fail("SetVariable", EFI_DEVICE_ERROR, 2);
  Click(u"Yes");
  EXPECT_TRUE(Shows(u"The network settings could not be saved."));
  Enter();
  Click(u"Next");
  Click(u"Yes");
  EXPECT_TRUE(WasReset());
  expected[SetupVariable::kNetworkRomPolicy] = 6;
  EXPECT_EQ(*uefi::GetVariableCopy(kSetup), expected);
  EXPECT_EQ(*uefi::GetVariableCopy(kStack), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(*uefi::GetVariableCopy(kEnterUpdater), Bytes{1});
}

TEST_F(InternetPagesWithServers, AnOctetOutOfRangeIsRefusedAndOneStillBeingTypedCounts) {
  AddServer();
  Pick(u"via Internet");
  Pick(u"Fixed IP");
  Type(u"250\r");
  Enter();  // Closes the box that says why.
  Type(u"10\t1\t2\t3\t255\t\t\t\t10\t\t\t1\t10\t\t\t53");
  SaveScreenshot("net_fixed");
  Click(u"OK");
  EXPECT_EQ(card_->tcp_access_point.StationAddress, (Ipv4Address{10, 1, 2, 3}));
  EXPECT_EQ(card_->tcp_access_point.SubnetMask, (Ipv4Address{255, 0, 0, 0}));
  EXPECT_THAT(card_->gateways, Contains(Ipv4Address{10, 0, 0, 1}));
  EXPECT_EQ(card_->udp_configs.at(0).RemoteAddress, (Ipv4Address{10, 0, 0, 53}));
  EXPECT_TRUE(Shows(u"X.zip"));
  SaveScreenshot("net_latest");
}

TEST_F(InternetPagesWithServers, ALoginThatWasNotConfirmedCountsAndIsForgottenAfterwards) {
  AddServer();
  Pick(u"via Internet");
  Pick(u"PPPoE");
  Type(u"my-name@line\tsecret");
  EXPECT_TRUE(Shows(u"******"));
  SaveScreenshot("net_pppoe");
  Click(u"OK");
  Advance(4000);
  EXPECT_THAT(firmware.log().trace, HasSubstr("Login_Name = my-name@line\n"));
  Click(u"OK");
  Click(u"Internet (Offline)");
  Pick(u"PPPoE");
  EXPECT_FALSE(Shows(u"******"));
  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), u"DHCP");
}

TEST_F(InternetPagesWithServers, ALoginOutsideLatin1IsRefusedBeforeAnythingIsSent) {
  AddServer();
  size_t frames = 0;
  card_->on_frame = [&frames](ByteView) { ++frames; };
  Pick(u"via Internet");
  Pick(u"PPPoE");
  Type(u"имя@line\tsecret");
  Click(u"OK");
  EXPECT_TRUE(Shows(u"Invalid Input Range"));
  Enter();
  EXPECT_TRUE(Shows(u"Please enter your PPPoE account and password"));
  EXPECT_EQ(frames, 0U);
  EXPECT_THAT(firmware.log().trace, Not(HasSubstr("Login_Name")));
}

// The user checks a line that works only when the line is at fault.
TEST_F(InternetPagesWithServers, ARefusedLoginIsToldFromADeadLine) {
  using test::SessionFrame;
  struct Case {
    const char* refusal;
    test::ScriptedConcentrator::Script changes;
    StringView text;
  };
  const std::vector<Case> cases = {
      {"PAP_FAIL", {{"C02301", {SessionFrame("C023 0302 0005 00")}}}, u"Invalid Password"},
      {"CHAP_FAIL",
       {{"C02101", {SessionFrame("C021 0101 0009 0305 C22305"), SessionFrame("C021 0200 0004")}},
        {"C02102", {SessionFrame("C223 0107 0015 10 00112233445566778899AABBCCDDEEFF")}},
        {"C22302", {SessionFrame("C223 0407 0004")}}},
       u"Invalid Password"},
      {"Discovery fail", {{"09", {}}}, u"Please check your network connection and try again."},
  };
  AddServer();
  test::ScriptedConcentrator concentrator(*card_);
  Pick(u"via Internet");
  for (const auto& [refusal, changes, text] : cases) {
    concentrator.script = test::ScriptedConcentrator::PapPeer();
    for (const auto& [key, answers] : changes) concentrator.script[key] = answers;
    Pick(u"PPPoE");
    Type(u"user\twrong");
    Click(u"OK");
    EXPECT_TRUE(Shows(u"Connection Failed.")) << refusal;
    EXPECT_TRUE(Shows(text)) << refusal;
    EXPECT_THAT(firmware.log().trace, HasSubstr(std::string(refusal) + "\n"));
    Enter();
    Click(u"Internet (Offline)");
  }
}

TEST_F(InternetPagesWithServers, TheConnectionStandsUntilAFileFails) {
  fake::Disk& stick = firmware.AddDisk(fake::Bus::Usb);
  const Bytes own = Bytes(10, 5);
  stick.Put(u"X.CAP", own);
  test::UpdateServer& server = AddServer();
  server.files["/pub/X.zip"] = test::ZipOf("X.CAP", test::SampleImage(kKiB));
  Pick(u"via Internet");
  Pick(u"DHCP");
  Enter();
  // No flash driver runs here, so nothing can vouch for the file, which takes no file's place.
  EXPECT_TRUE(Shows(u"Selected file is not a proper BIOS!"));
  EXPECT_EQ(stick.Content(u"X.CAP"), own);
  Enter();

  // An archive that came whole but cannot be unpacked is the file's fault, not the link's.
  server.files["/pub/X.zip"][8] = 14;
  Click(u"Internet (Online)");
  Enter();
  EXPECT_TRUE(Shows(u"Selected file is not a proper BIOS!"));
  EXPECT_THAT(firmware.log().trace, HasSubstr("Unsupported compression method 14\n"));
  Enter();
  EXPECT_TRUE(Shows(u"Internet (Online)"));

  server.files.erase("/pub/X.zip");
  Click(u"Internet (Online)");
  Enter();
  EXPECT_TRUE(Shows(u"File not found!"));
  Enter();
  EXPECT_TRUE(Shows(u"Internet (Offline)"));
  EXPECT_EQ(card_->children(), 0U);
}

// A body sent in chunks has no total, so the bar fills against the largest image.
TEST_F(InternetPagesWithServers, AChunkedDownloadMovesTheBar) {
  AddServer();
  Bytes image(2 * kMiB);
  std::ranges::generate(image, std::minstd_rand());
  const Bytes zip = test::ZipOf("X.CAP", image);
  card_->segment_gap = fake::kSecond / 100;
  card_->on_request = [&zip, index = card_->on_request](const std::string& request) {
    if (!request.starts_with("GET /pub/")) return index(request);
    std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t start = 0; start < zip.size(); start += 4 * kKiB) {
      const ByteView chunk = ByteView(zip).subspan(start, std::min(4 * kKiB, zip.size() - start));
      std::array<char, 16> size;
      std::snprintf(size.data(), size.size(), "%zx\r\n", chunk.size());
      response.append(size.data()).append(chunk.begin(), chunk.end()).append("\r\n");
    }
    return response + "0\r\n\r\n";
  };
  std::vector<String> shown;
  const auto note = [&shown] {
    for (const String& text : Texts()) {
      if (text.starts_with(u"Progress: ") && (shown.empty() || shown.back() != text)) {
        shown.push_back(text);
      }
    }
  };
  for (size_t call = 1; call < 500; ++call) firmware.faults().Before("Display.Blt", note, call);
  Pick(u"via Internet");
  Pick(u"DHCP");
  Enter();
  EXPECT_THAT(shown, testing::IsSupersetOf({u"Progress: 1%", u"Progress: 10%"}));
}

}  // namespace
}  // namespace vorq::update
