/*
 * Runs the setup program on fake firmware and drives its Advanced Mode page as a user does, by
 * keys, pointer and the passing of time. A test prepares variables, sensors or stored settings
 * first, so that they are in place when EnterSetup starts, and then checks the focus, the visible
 * text, single pixels or the cached settings. The page and its parts are looked up through the
 * shared session, so tests do this only after entering setup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "contracts/board_sensors.h"
#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "fake/handles.h"
#include "fake/pointer.h"
#include "fake/variables.h"
#include "forms/setup.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "gui/core/text_element.h"
#include "gui/widgets/widget.h"
#include "screens/advanced/advanced_page.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "support/setup_fixture.h"
#include "uefi/abi/signature_list.h"

namespace vorq::screens {
namespace {

using testing::ElementsAre;
namespace field = forms::setup::field;

class AdvancedModeTest : public testing::Test, protected test::SetupFixture {
 protected:
  static PageItemNode& Part(AdvancedId id) { return (*AdvancedModePage(Session::Get()))[id]; }
  static String TextOf(const PageItemNode& node) { return std::get<String>(node.shown_value); }

  // Gives an empty string when no tab is selected, so a comparison with a tab's name then fails.
  static String ActiveTab() {
    for (const NodeRef& tab : Part(AdvancedId::TabBar).children) {
      if (tab->GetView()->IsSelected()) return TextOf(*tab);
    }
    return {};
  }
};

TEST_F(AdvancedModeTest, OpensOnTheStartFormWithATabForEachTopLevelForm) {
  EnterSetup();
  std::vector<String> tabs;
  for (const NodeRef& tab : Part(AdvancedId::TabBar).children) tabs.push_back(TextOf(*tab));
  EXPECT_THAT(tabs, ElementsAre(u"Pinny List", u"Main", u"Tuning", u"Advanced", u"Monitor", u"Boot",
                                u"Tools", u"Exit"));
  EXPECT_EQ(ActiveTab(), u"Main");
  EXPECT_EQ(Session::Get().current_form_id, kStartFormId);
  EXPECT_EQ(Focused(), u"System Language | English");
  EXPECT_TRUE(Shows(u"Choose the language of the setup screens."));
}

TEST_F(AdvancedModeTest, EveryTabIsInSightInEveryLanguage) {
  EnterSetup();
  const PageItemNode& bar = Part(AdvancedId::TabBar);
  for (size_t language = 0; language < engine::Engine::Get().hii().languages.LanguageList().size();
       ++language) {
    // The focus starts on the language row, where + picks the next language. The last tab inside
    // the bar stands for those before it.
    Type(u"+");
    EXPECT_TRUE(bar.GetView()->GetBounds().Contains(bar.children.back()->GetView()->GetBounds()))
        << engine::Engine::Get().hii().languages.CurrentLanguageCode();
  }
}

TEST_F(AdvancedModeTest, TheSecureBootPageKnowsTheKeysFromItsFirstFrame) {
  constexpr size_t kDigestSize = 32;
  const auto put = [this](const char16_t* name, const EFI_GUID& vendor, uint8_t fill) {
    // One entry is an owner GUID of 16 bytes and the 32-byte digest, 48 in all; with the 28-byte
    // header the list takes 76. The fill byte makes two lists equal or different.
    constexpr auto kSize = static_cast<uint32_t>(sizeof(EFI_GUID) + kDigestSize);
    const EFI_SIGNATURE_LIST header{EFI_CERT_SHA256_GUID, kSize + sizeof(EFI_SIGNATURE_LIST), 0,
                                    kSize};
    const Bytes list =
        ByteWriter().Write(header).Zeros(sizeof(EFI_GUID)).Append(Bytes(kDigestSize, fill)).Take();
    firmware.variables().Put(name, vendor, list);
  };
  // KEK has the same bytes as KEKDefault and so reads as Default. PK and db have no default to
  // match and read as Custom, and dbx, which isn't put at all, as None Known.
  put(u"PK", EFI_GLOBAL_VARIABLE, 1);
  put(u"KEK", EFI_GLOBAL_VARIABLE, 2);
  put(u"KEKDefault", EFI_GLOBAL_VARIABLE, 2);
  put(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, 3);
  EnterSetup();
  Open(u"Boot", {u"Secure Boot"});
  EXPECT_EQ(ValueOf(u"Platform Key (PK)"), u"Custom");
  EXPECT_EQ(ValueOf(u"Key Exchange Keys (KEK)"), u"Default");
  EXPECT_EQ(ValueOf(u"Allowed Signatures (db)"), u"Custom");
  EXPECT_EQ(ValueOf(u"Forbidden Signatures (dbx)"), u"None Known");
}

TEST_F(AdvancedModeTest, ArrowsGoRoundTheTabsAlsoThroughAFormWithNothingToFocus) {
  EnterSetup();
  // Main is the second tab: the first press reaches the list's start, the second wraps to its end.
  for (const StringView tab : {u"Pinny List", u"Exit", u"Tools"}) {
    Press(SCAN_LEFT);
    EXPECT_EQ(ActiveTab(), tab);
  }
  EXPECT_EQ(Focused(), u"Kiv Flash 3");
}

TEST_F(AdvancedModeTest, ATabReturnsToItsSubFormAndEscapeToTheLink) {
  EnterSetup();
  Open(u"Advanced", {u"USB Configuration"});
  EXPECT_EQ(Focused(), u"Advanced\\USB Configuration");
  GoTo(u"USB Devices at Start");
  Open(u"Boot");
  EXPECT_FALSE(Shows(u"USB Devices at Start"));
  Open(u"Advanced");
  // The tab remembers both its sub-form and the focused row, while Boot in between shows only its
  // own rows.
  EXPECT_EQ(Focused(), u"USB Devices at Start | All Devices");

  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), u"USB Configuration");
  Enter();
  // The path at the top of the sub-form leads back like Escape, again with the focus on the link
  // that opened it.
  Click(u"Advanced\\USB Configuration");
  EXPECT_EQ(Focused(), u"USB Configuration");
  EXPECT_EQ(ActiveTab(), u"Advanced");
}

// Each press of Escape runs its hot key once: a page opened over Advanced Mode is left for it, and
// only the top form asks whether to quit.
TEST_F(AdvancedModeTest, EscapeLeavesOnePageAtATime) {
  EnterSetup();
  for (const uint16_t opener : {SCAN_F3, SCAN_F6}) {
    Press(opener);
    ASSERT_FALSE(IsCurrentPage(Session::Get(), AdvancedModePage(Session::Get())));
    Press(SCAN_ESC);
    EXPECT_TRUE(IsCurrentPage(Session::Get(), AdvancedModePage(Session::Get())));
    EXPECT_FALSE(Shows(u"Quit without saving?"));
  }
  Press(SCAN_ESC);
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(SCAN_ESC);
  EXPECT_TRUE(IsCurrentPage(Session::Get(), AdvancedModePage(Session::Get())));
  EXPECT_TRUE(InSetup());
}

TEST_F(AdvancedModeTest, TheRowThatGetsTheFocusBackIsScrolledIntoSight) {
  PowerOn();
  Store(field::kCpuFanProfile, 3);
  EnterSetup();
  Open(u"Monitor");
  GoTo(u"Chassis Fan Profile");
  Open(u"Boot");
  // No key moves onto the row this time; the focus comes back with the form, and scrolling has to
  // follow it.
  Open(u"Monitor");
  const gfx::Rect area = Part(AdvancedId::FormArea).GetView()->GetBounds();
  EXPECT_TRUE(area.Contains(Row(u"Chassis Fan Profile")->GetView()->GetBounds()));
}

// The header's clock comes first in its row, before the shortcut buttons.
TEST_F(AdvancedModeTest, TabLeadsThroughTheHeaderAndTheBottomBarBackIntoTheForm) {
  EnterSetup();
  const auto clock_is_focused = [] { return Part(AdvancedId::Clock).widget->IsFocused(); };
  Type(u"\t");
  EXPECT_TRUE(clock_is_focused()) << Narrow(Focused());
  for (const StringView stop : {u"Last Modified", u"System Language | English"}) {
    Type(u"\t");
    EXPECT_EQ(Focused(), stop);
  }
  EXPECT_EQ(ActiveTab(), u"Main");

  Type(u"\t");
  // In the form the arrows switch tabs; in the header they move between the header's own controls.
  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), u"English");
  Press(SCAN_LEFT);
  EXPECT_TRUE(clock_is_focused()) << Narrow(Focused());
  Enter();
  EXPECT_TRUE(Shows(u"System Date & Time setting"));
}

TEST_F(AdvancedModeTest, AnEntryThatIsBeingTypedIsKeptWhenItsFormIsLeft) {
  EnterSetup();
  Open(u"Advanced", {u"USB Configuration"});
  GoTo(u"Transfer Time-out (s)");
  Type(u"7");
  // No Enter comes before Escape: leaving the form is what commits the 7 to the cached settings.
  Press(SCAN_ESC);
  EXPECT_EQ(Cached(field::kUsbTimeout), 7U);
}

TEST_F(AdvancedModeTest, PointingAtButtonsShowsTheirHintOrPanel) {
  EnterSetup();
  const gui::CHintBox& hint = gui::GetScreenRoot().GetHintBox();
  const auto middle_of = [](AdvancedId id) {
    const gfx::Rect box = Part(id).GetView()->GetBounds();
    return gfx::Point{box.left + box.Width() / 2, box.top + box.Height() / 2};
  };
  MoveTo(middle_of(AdvancedId::LanguageButton));
  EXPECT_TRUE(hint.GetView().IsVisible());
  EXPECT_EQ(hint.GetLabel().GetText(), u"Select your preferred language");
  MoveTo(middle_of(AdvancedId::HotKeysButton));
  EXPECT_TRUE(hint.GetView().IsVisible());
  EXPECT_EQ(hint.GetLabel().GetText(), u"Display the hot keys list.");

  constexpr gfx::Point kInPanel{790, 620};
  // Sampled before the pointer reaches the button, to have a colour to compare with once the panel
  // covers or leaves this point.
  const uint32_t without_panel = PixelAt(kInPanel);
  MoveTo(middle_of(AdvancedId::FaqButton));
  EXPECT_NE(PixelAt(kInPanel), without_panel);
  EXPECT_EQ(Focused(), u"System Language | English");
  MoveTo({10, 760});
  EXPECT_EQ(PixelAt(kInPanel), without_panel);
}

TEST_F(AdvancedModeTest, TheRowThatAFormBringsUnderAStillPointerIsHighlighted) {
  EnterSetup();
  Click(u"Boot");
  MoveTo(Locate(u"Secure Boot"));
  const gfx::Rect row = Row(u"Secure Boot")->GetView()->GetBounds();
  const gfx::Point edge{row.left + 2, row.top + row.Height() / 2};
  constexpr uint32_t kHoverShade = theme::kPanel & 0xFFFFFF;
  EXPECT_EQ(PixelAt(edge), kHoverShade);
  // The form is left and shown again without any pointer event, so the highlight must come from
  // testing the resting pointer against the new rows.
  Press(SCAN_LEFT);
  Press(SCAN_RIGHT);
  EXPECT_EQ(ActiveTab(), u"Boot");
  EXPECT_EQ(PixelAt(edge), kHoverShade);
}

TEST_F(AdvancedModeTest, TheMonitorReadsAValueEachSecondAndShowsThemAfterTheRound) {
  // Temperatures are in tenths of a degree, so 450 shows as 45°C.
  HardwareSensorProtocol sensors = {[](SensorId) -> int16_t { return 450; },
                                    [](SensorId) -> uint16_t { return 0; }, nullptr};
  firmware.handles().Install(sensors);
  EnterSetup();
  Advance(11'300);
  EXPECT_FALSE(Shows(u"45°C"));

  // The round isn't over after 11.3 seconds, and while the pointer is busy 2 more don't bring the
  // values either. They appear within a second of its being idle again.
  firmware.pointer().busy = true;
  Advance(2000);
  EXPECT_FALSE(Shows(u"45°C"));
  firmware.pointer().busy = false;
  Advance(1000);
  EXPECT_TRUE(Shows(u"45°C"));
}

}  // namespace
}  // namespace vorq::screens
