// Every page is legible in every language: no character lacks a glyph, and no text is cut off.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "fake/runner.h"
#include "gui/core/text_element.h"
#include "gui/core/text_layout.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"
#include "gui/resources/fonts.h"
#include "screens/session/session.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

void ExpectGlyphs(const String& text) {
  const auto face = gui::UiFontTable::Get().Select(gui::kRegularFont);
  for (const char16_t unit : text) {
    EXPECT_TRUE(unit < u' ' || face->HasGlyph(unit)) << testing::PrintToString(text);
  }
}

// Lists scroll, so only the sides of `sight` count.
void ExpectWhole(const gui::CTextElement& element, gfx::Rect sight) {
  const gui::TextStyle& style = element.Style();
  const gfx::Rect box = element.GetView().GetBounds();
  const int width = std::min(box.right, sight.right) - std::max(box.left, sight.left) -
                    2 * style.inset_x - style.width_reduction;
  if (element.GetTextWidth() <= width) return;

  const gui::CTextLayout layout(element.GetText(), gui::GetUiFont(style.font_size, style.font_file),
                                {.box = gfx::Rect::FromSize(0, 0, width, gui::ScreenHeight()),
                                 .line_scale = style.line_scale,
                                 .line_gap = style.line_gap,
                                 .mode = gui::CTextLayout::Mode::Wrapped});
  // A button's label grows with its text, beyond the face that holds it.
  const int height = std::min(box.Height(), element.GetView().GetParent()->GetHeight());
  const bool wraps = style.multi_line && style.word_wrap;
  EXPECT_TRUE(wraps && layout.GetTextHeight() - style.line_gap <= static_cast<float>(height))
      << testing::PrintToString(element.GetText()) << " is " << element.GetTextWidth()
      << " wide, in " << width << " x " << height;
}

void ExpectLegible(const gui::CView& view, gfx::Rect sight) {
  if (!view.IsVisible()) return;
  const auto* element = dynamic_cast<const gui::CTextElement*>(view.GetHandler());
  if (element != nullptr && !element->GetText().empty()) {
    ExpectGlyphs(element->GetText());
    ExpectWhole(*element, sight);
  }
  if (view.GetClipChildren()) {
    sight.left = std::max(sight.left, view.GetBounds().left);
    sight.right = std::min(sight.right, view.GetBounds().right);
  }
  for (const auto& child : view.Children()) ExpectLegible(*child, sight);
}

class LanguagesTest : public testing::Test, protected test::SetupFixture {
 protected:
  void Inspect(const std::string& page) {
    const std::string name =
        page + "_" + std::string(engine::Engine::Get().hii().languages.CurrentLanguageCode());
    SCOPED_TRACE(name);
    Advance(500);
    ExpectLegible(*Session::Get().current_page_node->GetView(),
                  gfx::Rect::FromSize(0, 0, gui::ScreenWidth(), gui::ScreenHeight()));
    SaveScreenshot(name);
  }

  void Visit(const std::string& page, uint16_t key, uint16_t way_back = SCAN_ESC) {
    const PageItemNode* before = Session::Get().current_page_node.Get();
    Press(key);
    ASSERT_NE(Session::Get().current_page_node.Get(), before) << page;
    Inspect(page);
    Press(way_back);
  }
};

TEST_F(LanguagesTest, NoGlyphIsMissingAndNoLabelIsClipped) {
  firmware.runner().LimitWaitForAnimations(20);  // Kiv Mode never stands still.
  EnterSetup();
  ASSERT_EQ(engine::Engine::Get().hii().languages.LanguageList().size(), 9U);
  for (size_t language = 0; language < engine::Engine::Get().hii().languages.LanguageList().size();
       ++language) {
    Inspect("advanced");
    Visit("save", SCAN_F10);
    Visit("help", SCAN_F1);
    Visit("pinny", SCAN_F3);
    Visit("zuvo", SCAN_F6);
    Visit("kiv", SCAN_F7, SCAN_F7);
    ASSERT_EQ(engine::Engine::Get().hii().languages.CurrentLanguageCode(),
              engine::Engine::Get().hii().languages.LanguageList()[language].code);
    Type(u"+");
  }
}

}  // namespace
}  // namespace vorq::screens
