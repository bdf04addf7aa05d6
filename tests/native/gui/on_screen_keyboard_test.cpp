// The glue and the panel, with the reference board's keyboard behind them.
#include "reference_board/on_screen_keyboard/on_screen_keyboard.h"

#include <gtest/gtest.h>

#include "gui/core/keyboard_glue.h"
#include "gui/widgets/keyboard_panel.h"
#include "reference_board/common/key_injection.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

constexpr uint32_t kFrame = 0xF08040;

// Takes the place of the key-code input, and notes what is typed.
struct TypedKeys : board::KeyInjectionProtocol, Instance<TypedKeys> {
  TypedKeys() {
    Type = [](const KeyCodeRecord* key) {
      Get().text += key->scan_code == SCAN_ESC ? u'\x1b' : key->character;
    };
  }

  String text;
  uefi::InstalledProtocol installed =
      *uefi::InstalledProtocol::Install<board::KeyInjectionProtocol>(*this);
};

class ScreenKeyboard : public testing::Test, protected test::ToolkitFixture {
 protected:
  ScreenKeyboard() { driver_.Start(); }
  ~ScreenKeyboard() override { EndSession(); }

  static CKeyboardPanel& Panel() { return *KeyboardGlue::Get().panel; }

  // A key is named by its label or by the character that it types unshifted.
  static gfx::Point PlaceOf(std::string_view label, KeyboardMode mode = KeyboardMode::Full) {
    const gfx::Rect area = Panel().GetKeyboardArea();
    for (const board::Key& key : board::KeyLayout::For(mode).keys) {
      if (key.name == label || std::string_view(&key.plain, 1) == label) {
        return {area.left + key.left + 6, area.top + key.top + 6};
      }
    }
    ADD_FAILURE() << label;
    return {};
  }

  static EFI_STATUS Blt(gfx::Color* colors, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                        const gfx::Rect& area) {
    EFI_GRAPHICS_OUTPUT_PROTOCOL& table = KeyboardGlue::Get().graphics_table.table;
    return table.Blt(&table, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(colors), operation,
                     area.left, area.top, area.left, area.top, area.Width(), area.Height(), 0);
  }

  TypedKeys typed_;
  board::OnScreenKeyboard driver_;
};

TEST_F(ScreenKeyboard, ClicksTypeAndTheModeChoosesTheKeys) {
  ShowKeyboardForEdit(KeyboardMode::Full);
  for (const char* key : {"a", "Shift", "b", "c", "Caps", "d", "1", "Shift", "1", "Back", "Esc"}) {
    Click(PlaceOf(key));
  }
  EXPECT_EQ(std::exchange(typed_.text, {}), u"aBcD1!\b\x1b");
  SaveScreenshot("keyboard");

  Drag({5, 5}, PlaceOf("g"));
  EXPECT_EQ(typed_.text, u"");

  ShowKeyboardForEdit(KeyboardMode::Decimal);
  EXPECT_EQ(Panel().GetContent()->GetBounds(), Panel().GetKeyboardArea());
  for (const char* key : {"7", "0", "Enter"}) Click(PlaceOf(key, KeyboardMode::Decimal));
  EXPECT_EQ(typed_.text, u"70\r");
}

TEST_F(ScreenKeyboard, DraggingTheBarMovesTheKeysButNotOffTheScreen) {
  ShowKeyboardForEdit(KeyboardMode::Full);
  const gfx::Rect before = Panel().GetView().GetBounds();
  const gfx::Point grip{before.left + 10, before.top + 10};
  EXPECT_EQ(before.top + Panel().GetKeyboardArea().Height() / 5, Panel().GetKeyboardArea().top);
  EXPECT_EQ(PixelAt(grip), kFrame);

  Drag(grip, {1000, 4});
  EXPECT_EQ(Panel().GetView().GetBounds(),
            gfx::Rect::FromSize(1024 - before.Width(), 0, before.Width(), before.Height()));
  EXPECT_EQ(Panel().GetContent()->GetBounds(), Panel().GetKeyboardArea());
  EXPECT_EQ(PixelAt(grip), 0U);
  Click(PlaceOf("q"));
  EXPECT_EQ(typed_.text, u"q");
}

TEST_F(ScreenKeyboard, AnEditHidesOnlyTheKeyboardThatItShowed) {
  ShowKeyboardForEdit(KeyboardMode::Full);
  const gfx::Point key = PlaceOf("a");
  EXPECT_NE(PixelAt(key), 0U);
  EXPECT_FALSE(RouteKeyboardPointer(Panel().GetKeyboardArea().left, key.y));
  HideKeyboardPanel();
  EXPECT_EQ(PixelAt(key), 0U);
  EXPECT_FALSE(RouteKeyboardPointer(key.x, key.y));

  EXPECT_EQ(ToggleKeyboardPanel(), EFI_SUCCESS);
  ShowKeyboardForEdit(KeyboardMode::Decimal);
  HideKeyboardPanel();
  EXPECT_TRUE(RouteKeyboardPointer(key.x, key.y));
  ToggleKeyboardPanel();
  EXPECT_FALSE(IsKeyboardShown());
}

TEST_F(ScreenKeyboard, TransfersAreClippedToThePicture) {
  ToggleKeyboardPanel();
  const gfx::Rect area = Panel().GetKeyboardArea();
  for (const gfx::Point corner : {area.Origin(), gfx::Point{area.right, area.bottom}}) {
    const gfx::Rect across = gfx::Rect::FromSize(corner.x - 1, corner.y - 1, 2, 2);
    std::array<gfx::Color, 4> colors = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    EXPECT_EQ(Blt(colors.data(), EfiBltBufferToVideo, across), EFI_SUCCESS);
    colors = {};
    Blt(colors.data(), EfiBltVideoToBltBuffer, across);
    EXPECT_EQ(colors, corner == area.Origin() ? (std::array{0U, 0U, 0U, 0xFF000004})
                                              : (std::array{0xFF000001, 0U, 0U, 0U}));
  }
  EXPECT_EQ(PixelAt(area.Origin()), 4U);
  EXPECT_EQ(PixelAt({area.left - 1, area.top}), kFrame);
}

TEST_F(ScreenKeyboard, EachSessionGetsALivePanel) {
  for (int session = 0; session < 2; ++session) {
    EXPECT_FALSE(IsKeyboardShownByToggle());
    ToggleKeyboardPanel();
    Click(PlaceOf("x"));
    EndSession();
    StartSession();
    HideKeyboardPanel();
  }
  EXPECT_EQ(typed_.text, u"xx");
}

}  // namespace
}  // namespace vorq::gui
