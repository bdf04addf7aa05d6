// A session's start and its end.
#include <gmock/gmock.h>

#include "contracts/boot_platform.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "fake/display.h"
#include "fake/faults.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "post/post.h"
#include "screens/model/show_page.h"
#include "screens/session/baseline.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "support/form_owner.h"
#include "support/setup_fixture.h"
#include "uefi/protocol.h"

namespace vorq::screens {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr EFI_GUID kCardGuid = "6C1F0A52-93B7-4D48-A1E6-2F7D80C4B935"_guid;

class SessionTest : public testing::Test, protected test::SetupFixture {
 protected:
  void SendForm(const test::FormOwner& owner) {
    status.reset();
    firmware.runner().Start([this, handle = owner.handle()] {
      const auto* browser = uefi::FindProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
      status = browser->SendForm(browser, &handle, 1, nullptr, 0, nullptr, nullptr);
    });
  }

  test::FormOwner& AddCard(const ifr::Code& forms) {
    return Add<test::FormOwner>(ifr::Formset(kCardGuid, forms),
                                std::vector<String>{u"Card", u"Card Settings", u"A note"});
  }

  static Bytes ManagerTable() { return ToVector(BytesOf(post::Post::Get().manager)); }

  std::optional<EFI_STATUS> status;
};

TEST_F(SessionTest, SendFormWorksAgainAndAgainAndLeavesNothingBehind) {
  const test::FormOwner& card = AddCard(ifr::Form(1, ifr::Text(3)));
  PowerOn();
  const Bytes text_entries = ManagerTable();
  for (size_t entry = 1; entry <= 3; ++entry) {
    SendForm(card);
    ASSERT_TRUE(Shows(u"A note"));
    EXPECT_NE(ManagerTable(), text_entries);
    Press(SCAN_ESC);
    Click(u"Ok");
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(ManagerTable(), text_entries);
    EXPECT_EQ(firmware.pointer().releases, entry);
    EXPECT_EQ(PixelAt({500, 400}), 0);
  }
}

TEST_F(SessionTest, WithNothingToShowTheSessionEndsInPlaceOfHanging) {
  const test::FormOwner& card = AddCard({});
  PowerOn();
  const Bytes text_entries = ManagerTable();
  SendForm(card);
  ASSERT_TRUE(status);
  EXPECT_TRUE(Failed(*status));
  EXPECT_EQ(ManagerTable(), text_entries);
  EXPECT_FALSE(engine::Values::Get().cache.exists());
}

TEST_F(SessionTest, AnUpdateRequestIsServedWithoutTheEngineAndThenEndsTheSession) {
  const test::FormOwner& card = AddCard({});
  PowerOn();
  firmware.variables().Put(kEnterKivUpdateName, kEnterKivUpdateGuid, {1});
  struct Updater final : UpdateLink {
    void RunKivFlash(Session& /*session*/) override {
      ran = true;
      ShowCurrentScreen(Session::Get());
    }
    EFI_STATUS LaunchKestoProfile(Session&, KestoProfileCallback) override {
      return EFI_UNSUPPORTED;
    }
    bool ran = false;
  } updater;
  Screens::Get().update = &updater;
  SendForm(card);
  EXPECT_TRUE(updater.ran);
  EXPECT_TRUE(status && Failed(*status));
}

TEST_F(SessionTest, WithoutAPointerNothingIsDrawnAndBootingGoesOn) {
  const test::FormOwner& card = AddCard(ifr::Form(1));
  const EFI_GUID& guid = PointerDeviceProtocol::kGuid;
  firmware.boot_services().UninstallProtocolInterface(uefi::LocateHandles(guid).at(0), &guid,
                                                      &firmware.pointer().protocol());
  PowerOn();
  firmware.display().pixels_sent = 0;
  SendForm(card);
  EXPECT_EQ(status, EFI_NOT_FOUND);
  EXPECT_EQ(firmware.display().pixels_sent, 0);
  EnterSetup();
  EXPECT_THAT(booted, ElementsAre(u"Disk"));
}

// Setting a mode reprograms the adapter and clears the whole screen: where the mode that setup
// wants is set already, neither the way into setup nor a boot from it sets one.
TEST_F(SessionTest, AModeThatIsSetAlreadyIsNotSetAgain) {
  AddBootOption(u"Two");
  firmware.display().SetModes({{800, 600}, {1024, 768}}, 1);
  EnterSetup();
  Open(u"Boot");
  Click(u"Two");
  EXPECT_THAT(booted, ElementsAre(u"Two"));
  EXPECT_EQ(firmware.faults().calls("Display.SetMode"), 0U);
  EXPECT_EQ(firmware.display().resolution(), (fake::Resolution{1024, 768}));
}

TEST_F(SessionTest, AFullResetIsAskedOfTheChipsetWhenItsBitIsSet) {
  firmware.hardware().ports.Put(0xCF9, 0x08);
  EnterSetup();
  Press(SCAN_F10, EFI_LEFT_CONTROL_PRESSED);
  EXPECT_FALSE(Shows(u"Ok"));
  Press(SCAN_F10);
  Click(u"Ok");
  EXPECT_THAT(firmware.hardware().ports.writes, Contains(fake::AddressSpace::Access{0xCF9, 0x0E}));
  EXPECT_FALSE(WasReset());
}

TEST_F(SessionTest, TheBaselineKeepsTheFirstValuesAndReadsZerosBeyondThem) {
  const auto& field = forms::setup::field::kLegacyUsb;
  EnterSetup();
  Open(u"Advanced", {u"USB Configuration", u"Legacy USB Support"});
  Session& session = Session::Get();
  ExtendChangeLogBaseline(session);
  EXPECT_EQ(ReadChangeLogBaseline(session, field.variable.index, field.offset, 1), Bytes{1});
  EXPECT_EQ(ReadChangeLogBaseline(session, field.variable.index, 0xFFFF, 2), Bytes(2));
  EXPECT_EQ(ReadChangeLogBaseline(session, 5000, 0, 2), Bytes(2));
}

struct PopupCase {
  std::vector<uint16_t> keys;
  bool enter;
  std::vector<String> booted;
};

TEST_F(SessionTest, TheBootPopupBootsTheChoiceOrTheOrderOrEntersSetup) {
  AddBootOption(u"One");
  AddBootOption(u"Off", 0);
  AddBootOption(u"Three");
  const PopupCase cases[] = {
      {{SCAN_DOWN}, true, {u"Three"}},
      {{SCAN_DOWN, SCAN_ESC}, false, {u"One"}},
      {{SCAN_DOWN, SCAN_DOWN}, true, {}},
  };
  for (const PopupCase& popup : cases) {
    booted.clear();
    EnterSetup(SCAN_F8);
    EXPECT_TRUE(Shows(u"Please select boot device:"));
    EXPECT_FALSE(Shows(u"Off"));
    for (const uint16_t key : popup.keys) Press(key);
    if (popup.enter) Enter();
    EXPECT_EQ(booted, popup.booted);
    EXPECT_EQ(Shows(u"System Language"), popup.booted.empty());
    Reboot();
  }
}

}  // namespace
}  // namespace vorq::screens
