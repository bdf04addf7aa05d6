/*
 * Checks in each screen mode that no text of the setup is cut off, by laying the texts out again
 * and measuring them against the views that hold them. The test goes through the tabs and Kiv Mode
 * in one language after another and asks Faults about each page. CheckTexts walks down the tree of
 * views and narrows the clip on the way, and Clipping names the first fault of a single text. The
 * faults of a page are gathered in one string, so a failed comparison with the empty string prints
 * them together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "fake/display.h"
#include "fake/runner.h"
#include "forms/setup.h"
#include "gui/core/text_element.h"
#include "gui/core/text_layout.h"
#include "gui/core/toolkit.h"
#include "gui/resources/fonts.h"
#include "screens/advanced/advanced_page.h"
#include "screens/session/session.h"
#include "support/screen_modes.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using gui::CTextElement;
using gui::CTextLayout;

using test::ScreenMode;

// Glyphs are fitted to whole pixels, so ink may reach this far past the line's metrics.
constexpr float kInkSlack = 1;
// Where scripts that separate words with blanks begin to give way to those that do not.
constexpr char16_t kFirstIdeographicUnit = u'\u2E80';

// Control characters count as blanks too, so a line that ends at a line feed is not taken for a
// broken word.
bool IsBlank(char16_t unit) { return unit <= u' '; }
// Both neighbours must be non-blank and below U+2E80. A break between two ideographs is therefore
// allowed, while one right after a hyphen counts as inside a word.
bool IsInsideAWord(char16_t before, char16_t after) {
  return !IsBlank(before) && !IsBlank(after) && before < kFirstIdeographicUnit &&
         after < kFirstIdeographicUnit;
}

// What a paint leaves out of a text: characters after the lines it shows, words broken over two
// lines, ink outside the view, and ink beside an ancestor that clips it. Empty when it all shows.
std::string Clipping(const CTextElement& element, const gfx::Rect& clip) {
  const CTextLayout layout = element.Layout();
  const CTextLayout::Options& options = const_cast<CTextLayout&>(layout).GetOptions();
  const StringView text = layout.GetText();
  const std::vector<CTextLayout::Line> lines = layout.BreakLines();
  // Needs at least one line, which holds because CheckTexts passes no empty text.
  if (lines.back().next < text.size()) return "the text does not end on its last line";
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // The next line starts here. If "Save changes" breaks after its blank, this is 5 and text[4]
    // is the blank, so all is well; a break at 2 would stand between "a" and "v" and be reported.
    const size_t at = lines[i].next;
    if (at > 0 && at < text.size() && IsInsideAWord(text[at - 1], text[at])) {
      return "a word is broken over two lines";
    }
  }

  // Lists scroll up and down, so only their sides are held against the text.
  const gfx::Rect view = element.GetView().GetBounds();
  const gfx::Rect sight = gfx::Rect{std::max(clip.left, view.left), view.top,
                                    std::min(clip.right, view.right), view.bottom};
  const auto left = static_cast<float>(view.left);
  const auto top = static_cast<float>(view.top);
  for (const CTextLayout::Line& line : lines) {
    const float room =
        options.box.Width() -
        static_cast<float>(layout.MeasureText(text.substr(line.start, line.end - line.start)));
    // The alignment counts as 0, 1 or 2 halves of the free room. In a box 100 wide, a line of 60
    // leaves 40 and starts at 0, 20 or 40. A line of 120 leaves -20, so it sticks out on one side
    // or on both.
    const float start = options.box.left + room * static_cast<float>(options.line_align) / 2;
    const float end = start + options.box.Width() - room;
    if (left + start < static_cast<float>(sight.left) - kInkSlack ||
        left + end > static_cast<float>(sight.right) + kInkSlack) {
      return "a line reaches past the side of its box";
    }
  }
  const gfx::Font font = gui::GetUiFont(element.Style().font_size, element.Style().font_file);
  const float line_height = layout.GetLineHeight();
  const float height = lines.size() > 1 ? layout.GetTextHeight() : line_height;
  // The ascent is negative, so taking it away moves down from the top. With the view at 10, a box
  // top of 0, an ascent of -12 and text as tall as its box, the first baseline is 22.
  float baseline = top + options.box.top - font.Metrics().ascent +
                   (options.box.Height() - height) * static_cast<float>(options.vertical_align) / 2;
  for (const CTextLayout::Line& line : lines) {
    StringView rest = text.substr(line.start, line.end - line.start);
    while (!rest.empty()) {
      const gfx::Rect ink =
          font.typeface->GetGlyph(gfx::TakeCodePoint(rest), font.size).mask.Bounds();
      // A blank has no ink, so its bounds say nothing about the line.
      if (ink.IsEmpty()) continue;
      if (baseline + static_cast<float>(ink.top) < static_cast<float>(sight.top) - kInkSlack ||
          baseline + static_cast<float>(ink.bottom) >
              static_cast<float>(sight.bottom) + kInkSlack) {
        return "a line reaches past the top or the bottom of its box";
      }
    }
    baseline += line_height;
  }
  return {};
}

// Every text in sight under the view, as the compositor clips it.
void CheckTexts(const gui::CView& view, gfx::Rect clip, std::ostringstream& faults) {
  // A view that is hidden or has no area takes its whole subtree out of the check.
  if (!view.IsVisible() || view.GetWidth() <= 0 || view.GetHeight() <= 0) return;
  const auto* element = dynamic_cast<const CTextElement*>(view.GetHandler());
  if (element != nullptr && !element->GetText().empty() &&
      !clip.Intersection(view.GetBounds()).IsEmpty()) {
    if (const std::string fault = Clipping(*element, clip); !fault.empty()) {
      const gfx::Rect box = view.GetBounds();
      faults << "\n  \"" << Narrow(element->GetText()) << "\" in (" << box.left << ", " << box.top
             << ") - (" << box.right << ", " << box.bottom << "), font "
             << element->Style().font_size << ": " << fault;
    }
  }
  // Narrowed only after the view's own text was checked, and in this call's copy, so the view's
  // siblings keep the wider clip.
  if (view.GetClipChildren()) clip = clip.Intersection(view.GetBounds());
  for (const auto& child : view.Children()) CheckTexts(*child, clip, faults);
}

class TextFitTest : public testing::TestWithParam<ScreenMode>, protected test::SetupFixture {
 protected:
  static std::string Faults() {
    std::ostringstream faults;
    CheckTexts(*Session::Get().current_page_node->GetView(),
               gfx::Rect::FromSize(0, 0, gui::ScreenWidth(), gui::ScreenHeight()), faults);
    return faults.str();
  }
  static gfx::Point MiddleOf(const PageItemNode& node) {
    const gfx::Rect box = node.GetView()->GetBounds();
    return {box.left + box.Width() / 2, box.top + box.Height() / 2};
  }
};

TEST_P(TextFitTest, EveryTextShowsWholeOnEveryTabAndInKivModeInEveryLanguage) {
  firmware.display().SetModes({{GetParam().width, GetParam().height}});
  firmware.runner().LimitWaitForAnimations(20);  // Kiv Mode never stands still.
  PowerOn();
  Store(forms::setup::field::kPageAnimation, 1);  // Off: only where each page comes to rest counts.
  EnterSetup();
  ASSERT_EQ(gui::ScreenWidth(), static_cast<int>(GetParam().width));
  const std::vector<NodeRef>& tabs =
      (*AdvancedModePage(Session::Get()))[AdvancedId::TabBar].children;
  // Looked up while the tabs still bear their English names. The iterator is used in every round,
  // so the list of tabs must not be rebuilt when the language changes.
  const auto main_tab = std::ranges::find(
      tabs, String(u"Main"), [](const NodeRef& tab) { return std::get<String>(tab->shown_value); });
  ASSERT_NE(main_tab, tabs.end());
  for (size_t language = 0; language < engine::Engine::Get().hii().languages.LanguageList().size();
       ++language) {
    const std::string code(engine::Engine::Get().hii().languages.CurrentLanguageCode());
    for (const NodeRef& tab : tabs) {
      // Clicked by place, since the name on the tab changes with the language.
      Click(MiddleOf(*tab));
      EXPECT_EQ(Faults(), "") << code << ", tab " << Narrow(std::get<String>(tab->shown_value));
    }
    Press(SCAN_F7);
    EXPECT_EQ(Faults(), "") << code << ", Kiv Mode";
    Press(SCAN_F7);
    Click(MiddleOf(**main_tab));  // Which gives the focus back to the language.
    // Steps to the next language. Were it to stay the same, the later rounds would test one
    // language again and again, so the check below ends the test.
    Type(u"+");
    ASSERT_NE(engine::Engine::Get().hii().languages.CurrentLanguageCode(), code);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TextFitTest, testing::ValuesIn(test::kScreenModes),
                         test::ScreenModeName);

}  // namespace
}  // namespace vorq::screens
