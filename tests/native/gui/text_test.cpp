/*
 * Checks how text is broken into lines, coloured by escape sequences, aligned and drawn, mostly by
 * searching for pixels. Tests of the layout alone build it with Layout, render it through Drawn
 * into a bitmap and find the box around one colour. Tests of elements put a label on the page, let
 * the screen settle and read the fake display. Expected widths are measured through Width with the
 * font under test, so they follow the font, while heights are fixed numbers based on a line of 22
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fake/display.h"
#include "fake/volume.h"
#include "gfx/canvas.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "gui/core/text_element.h"
#include "gui/core/text_layout.h"
#include "gui/resources/fonts.h"
#include "support/files.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using Mode = CTextLayout::Mode;

constexpr int kSize = 18;
// The font size of 18 plus the line_gap of 4 that Layout passes; it has to change together with
// either of them.
constexpr int kLineHeight = 22;
constexpr gfx::Color kWarning = 0xFFFF0037;

// White is the base colour that text keeps until an escape selects another, which is why the
// colour tests search for white as well. Pixels that nothing was drawn on are expected to read as
// 0.
gfx::Bitmap Drawn(const CTextLayout& layout) {
  gfx::Bitmap bitmap = gfx::Bitmap::Create(200, 200).value();
  gfx::Canvas canvas(bitmap);
  layout.Draw(canvas, {.color = gfx::kWhite});
  return bitmap;
}

// The box around the pixels that `inked` accepts.
gfx::Rect InkBox(const gfx::Rect& area, const std::function<bool(int, int)>& inked) {
  // Starts empty and stays empty if no pixel is accepted, which callers test with IsEmpty. Right
  // and bottom are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
  gfx::Rect box;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (inked(x, y)) box = box.Union(gfx::Rect::FromSize(x, y, 1, 1));
    }
  }
  return box;
}

// Counts exact matches only, so pixels of a glyph's edge that are blended to another shade do not
// widen the box.
gfx::Rect BoxOfColor(const gfx::Bitmap& bitmap, gfx::Color color) {
  return InkBox(bitmap.Bounds(), [&](int x, int y) { return bitmap.At(x, y) == color; });
}

class Text : public testing::Test, protected test::ToolkitFixture {
 protected:
  static CTextLayout Layout(StringView text, int width, Mode mode = Mode::Wrapped) {
    return {
        text, GetUiFont(kSize), {.box = gfx::Rect{0, 0, width, 200}, .line_gap = 4, .mode = mode}};
  }
  // The layout here only supplies the font; its width of 1 plays no part in the expected values,
  // because the argument is measured as one run.
  static int Width(StringView text) { return Layout(text, 1).MeasureText(text); }

  static CTextElement& Label(const gfx::Rect& bounds) {
    auto& label = Create<CTextElement>(Page());
    label.GetView().SetPosition(bounds.left, bounds.top);
    label.GetView().SetSize(bounds.Width(), bounds.Height());
    label.GetView().SetForegroundColor(gfx::kWhite);
    return label;
  }

  // Settles first, because changes to an element reach the display only after pending layout and
  // drawing have run. The view's bounds are used directly as display coordinates.
  gfx::Rect InkOnScreen(const CView& view) {
    Settle();
    return InkBox(view.GetBounds(),
                  [&](int x, int y) { return firmware.display().Pixel(x, y) != 0; });
  }
};

// The limit of each case is the width of a sample string, not a number of pixels. A break swallows
// one space: three spaces after "ab" leave "ab  " on the first line, even though that is wider
// than the limit. A word that is too long is split, but a line takes at least one character, so
// "WW" in the width of "i" gives two lines. A surrogate pair stays whole, and a newline at the end
// opens one more, empty line.
TEST_F(Text, LinesBreakAtWordsOrAtTheEdge) {
  const struct {
    StringView text;
    StringView as_wide_as;
    Mode mode;
    std::vector<StringView> lines;
  } cases[] = {
      {u"ab cd", u"ab c", Mode::Wrapped, {u"ab", u"cd"}},
      {u"ab cd", u"ab cd", Mode::Wrapped, {u"ab cd"}},
      {u"ab   cd", u"ab", Mode::Wrapped, {u"ab  ", u"cd"}},
      {u"00000", u"00", Mode::Wrapped, {u"00", u"00", u"0"}},
      {u"WW", u"i", Mode::Wrapped, {u"W", u"W"}},
      {u"a\n\nb\n", u"000", Mode::Wrapped, {u"a", u"", u"b", u""}},
      {u"ab cd", u"ab c", Mode::OneLineWrapped, {u"ab"}},
      {u"00000", u"0i", Mode::Cut, {u"00", u"00", u"0"}},
      {u"00000", u"00", Mode::OneLineCut, {u"00"}},
      {u"\U0001F600\xD800", u"i", Mode::Cut, {u"\U0001F600", u"\xD800"}},
      {u"a\x1b[1;31;40mb\\x1b[mc\x1b[", u"0000000", Mode::Wrapped, {u"abc\x1b["}},
  };
  for (const auto& [text, as_wide_as, mode, expected] : cases) {
    const CTextLayout layout = Layout(text, Width(as_wide_as), mode);
    std::vector<StringView> lines;
    for (const CTextLayout::Line& line : layout.BreakLines()) {
      // Start and end index the layout's own text, from which escapes have been taken out, not the
      // string passed in. In the last case both spellings of the escape vanish, while the
      // unfinished one at the end stays as ordinary characters.
      lines.push_back(layout.GetText().substr(line.start, line.end - line.start));
    }
    EXPECT_EQ(lines, expected) << Narrow(text);
  }
  // No width means no lines and so no height, whereas empty text in a usable width still takes one
  // line.
  EXPECT_EQ(Layout(u"a", 0).GetTextHeight(), 0);
  EXPECT_EQ(Layout(u"", 9).GetTextHeight(), kLineHeight);
}

// An escape needs three fields, of which the outer two may be empty. With one or two fields it
// leaves the text white, and an empty middle field keeps the colour already chosen, so 31 followed
// by ";;" still draws in kWarning.
TEST_F(Text, OnlyTheMiddleNumberOfAnEscapeSelectsAColor) {
  const std::pair<String, gfx::Color> cases[] = {
      {u"\x1b[1;31;40m", kWarning},   {u"\\x1b[;37;m", 0xFF9E9E9E},
      {u"\x1b[0;90;0m", gfx::kBlack}, {u"\x1b[31m", gfx::kWhite},
      {u"\x1b[1;31m", gfx::kWhite},   {u"\x1b[;31;m\x1b[;;m", kWarning}};
  for (const auto& [escape, color] : cases) {
    EXPECT_FALSE(BoxOfColor(Drawn(Layout(escape + u"H", 99)), color).IsEmpty()) << Narrow(escape);
  }
  // The colour changes after the first H and must last across the line break: white stays within
  // the first letter, and kWarning reaches below the first line.
  const gfx::Bitmap two_lines = Drawn(Layout(u"H\x1b[;31;mH\nH", 99));
  EXPECT_LE(BoxOfColor(two_lines, gfx::kWhite).right, Width(u"H"));
  EXPECT_GT(BoxOfColor(two_lines, kWarning).bottom, kLineHeight);
}

TEST_F(Text, TheCaretFollowsItsPosition) {
  for (const auto& [caret, x, line] :
       {std::tuple(0, 0, 0), {2, Width(u"  "), 0}, {3, 0, 1}, {4, Width(u" "), 1}, {5, 0, 2}}) {
    CTextLayout layout = Layout(u"  \n \n", 99);
    layout.GetOptions().caret = caret;
    EXPECT_EQ(BoxOfColor(Drawn(layout), gfx::kWhite),
              gfx::Rect::FromSize(x, 1 + line * kLineHeight, 1, 16));
  }
}

TEST_F(Text, EveryLanguageIsWrappedAndDrawnWithoutAMissingGlyph) {
  int top = 0;
  for (const std::string language :
       {"en-US", "fr-FR", "zh-cht", "chs", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"}) {
    // Takes the quoted strings of the language file, turning quotes and newlines into spaces, so
    // that the result is one long line. It is read as UTF-16 to match the units that the layout
    // works on.
    const String file =
        Utf16FromBytes(test::OutputOf("grep -o '\".*\"' resources/strings/" + language +
                                      ".txt | tr '\"\\n' '  ' | iconv -f UTF-8 -t UTF-16LE"));
    for (const EFI_GUID& font : {kRegularFont, kMediumFont, kLightFont}) {
      const gfx::Typeface& face = *GetUiFont(kSize, font).typeface;
      for (const char16_t c : file) ASSERT_TRUE(face.HasGlyph(c)) << language << " " << int{c};
    }

    // The colour escape in front makes the drawing prove two things: the escape holds over wrapped
    // lines, and it leaves no pixel white.
    const String text = u"\x1b[;31;m" + file.substr(0, 60);
    const CTextLayout layout = Layout(text, 150);
    const gfx::Bitmap bitmap = Drawn(layout);
    const gfx::Rect ink = InkBox(bitmap.Bounds(), [&](int x, int y) { return bitmap.At(x, y); });
    EXPECT_GT(layout.BreakLines().size(), 1U) << language;
    // Allows one pixel beyond the width of 150 for a glyph that reaches past its advance.
    EXPECT_LE(ink.right, 151) << language;
    EXPECT_FALSE(BoxOfColor(bitmap, kWarning).IsEmpty()) << language;
    EXPECT_TRUE(BoxOfColor(bitmap, gfx::kWhite).IsEmpty()) << language;

    for (const int size : {12, 14, 18}) {
      // The running top stacks the labels without overlap. Each language takes 20 + 22 + 26 = 68
      // pixels, so the screenshot shows them one below the other.
      CTextElement& label = Label(gfx::Rect::FromSize(40, top += size + 8, 900, size + 8));
      label.Style() = {.font_size = size, .multi_line = false, .word_wrap = false};
      label.SetText(file);
    }
  }
  SaveScreenshot("languages");
}

// Names of boot options, disks and files come from operating systems and drives.
TEST_F(Text, NamesInEveryScriptHaveGlyphsAndAMissingCharacterShowsItsCodePoint) {
  for (const StringView name : {u"Ελληνικά ᾯ", u"ひらがな カタカナ", u"한국어 똠방각하 뷁",
                                u"简体中文 繁體中文", u"Tiếng Việt Ґ Ѯ"}) {
    for (const EFI_GUID& font : {kRegularFont, kMediumFont, kLightFont}) {
      const gfx::Typeface& face = *GetUiFont(kSize, font).typeface;
      // TakeCodePoint shortens rest from the front, which is what ends the loop. Whole code points
      // are tested here, not single UTF-16 units.
      for (std::u16string_view rest = name; !rest.empty();) {
        const char32_t code_point = gfx::TakeCodePoint(rest);
        EXPECT_TRUE(face.HasGlyph(code_point)) << std::hex << uint32_t{code_point};
      }
    }
  }

  gfx::Typeface& face = *GetUiFont(kSize, kMediumFont).typeface;
  const auto coverage = [&](char32_t code_point) {
    const gfx::Glyph& glyph = face.GetGlyph(code_point, kSize);
    const gfx::Rect inside = glyph.mask.Bounds().Inflated(-2);
    const gfx::Rect ink =
        InkBox(inside, [&](int x, int y) { return glyph.mask.Sample(x, y) != 0; });
    std::vector<uint8_t> all;
    for (int y = glyph.mask.Bounds().top; y < glyph.mask.Bounds().bottom; ++y) {
      for (int x = glyph.mask.Bounds().left; x < glyph.mask.Bounds().right; ++x) {
        all.push_back(glyph.mask.Sample(x, y));
      }
    }
    EXPECT_FALSE(face.HasGlyph(code_point));
    EXPECT_GT(ink.Width() * 2, inside.Width()) << "digits inside the frame";
    EXPECT_GT(ink.Height() * 2, inside.Height());
    return std::pair(glyph.advance, all);
  };
  const auto coptic = coverage(U'\u03E2');
  const auto next = coverage(U'\u03E3');
  const auto beyond = coverage(U'\U0001F600');
  // Neighbouring code points of four digits differ in pixels but not in advance, while the five
  // digits of 1F600 need a wider box.
  EXPECT_NE(coptic.second, next.second);
  EXPECT_EQ(coptic.first, next.first);
  EXPECT_GT(beyond.first, coptic.first);
  // Through the layout, the two surrogates must count as one code point with one wide box.
  EXPECT_GT(Width(u"\xD83D\xDE00"), Width(u"\x03E2"));
}

TEST_F(Text, WithoutFontFilesTheBuiltInFaceDraws) {
  const auto ink_of_sample = [&] {
    CTextElement& label = Label({100, 100, 400, 130});
    label.SetText(u"Größe Выход");
    return InkOnScreen(label.GetView());
  };
  const gfx::Rect with_files = ink_of_sample();
  // Held across EndSession on purpose: a font that a caller still keeps must be able to draw after
  // the session is over.
  const gfx::Font held = GetUiFont(kSize);
  EndSession();
  EXPECT_GT(held.typeface->GetGlyph(U'Q', kSize).advance, 0);

  // The files go while no session is running, so the next session starts without them. The missing
  // ideograph then shows that the built-in face is in use.
  for (const EFI_GUID& font : {kRegularFont, kMediumFont, kLightFont}) {
    firmware.volume().RemoveFile(font);
  }
  StartSession();
  EXPECT_FALSE(GetUiFont(kSize).typeface->HasGlyph(U'語'));
  EXPECT_EQ(ink_of_sample(), with_files);
  // Two empty boxes would be equal as well, so this makes sure that the sample was drawn at all.
  EXPECT_GT(with_files.Width(), 80);
}

// The view is 200 pixels on each side. Four lines take 4 * 22 = 88, which leaves 112 below the
// text, so centring moves the ink down by 56 and bottom alignment by 112.
TEST_F(Text, AlignmentPlacesEveryLineInATallView) {
  CTextElement& label = Label({100, 100, 300, 300});
  const auto ink = [&](VerticalAlign vertical, HorizontalAlign horizontal, StringView text) {
    label.Style() = {.vertical_align = vertical, .horizontal_align = horizontal};
    label.SetText(String(text));  // The element keeps its own copy.
    return InkOnScreen(label.GetView());
  };
  const StringView lines = u"H\nH\nH\nH";
  const gfx::Rect at_top = ink(VerticalAlign::Top, HorizontalAlign::Left, lines);
  const int room_below = 200 - 4 * kLineHeight;
  const int room_beside = 200 - Width(u"H");
  EXPECT_GT(at_top.Height(), 3 * kLineHeight);
  EXPECT_EQ(ink(VerticalAlign::Centre, HorizontalAlign::Left, lines),
            at_top.Translated(0, room_below / 2));
  EXPECT_EQ(ink(VerticalAlign::Bottom, HorizontalAlign::Right, lines),
            at_top.Translated(room_beside, room_below));
  const gfx::Rect centred = ink(VerticalAlign::Centre, HorizontalAlign::Centre, u"HHH");
  // The view spans 100 to 300, so ink that is centred has edges adding up to 400. The tolerance
  // covers uneven margins around the glyphs.
  EXPECT_NEAR(centred.left + centred.right, 400, 2);
  EXPECT_NEAR(centred.top + centred.bottom, 400, 2);
}

// The settings build on each other. At the width of one word the text takes two lines, 2 * 22 + 4
// = 48; with automatic width it fits on one, 22 + 4 = 26; the shadow then adds 8 in both
// directions. The escape between the words adds no width.
TEST_F(Text, ViewsFitThemselvesToTheText) {
  CTextElement& label = Label({0, 0, Width(u"one"), 1});
  CView& view = label.GetView();
  const auto fitted = [&] {
    label.SetText(u"one \x1b[;37;mone");
    return gfx::Size{view.GetWidth(), view.GetHeight()};
  };
  view.SetAutoHeight(true);
  EXPECT_EQ(fitted(), (gfx::Size{Width(u"one"), 48}));
  view.SetAutoSize(true);
  EXPECT_EQ(fitted(), (gfx::Size{Width(u"one one"), 26}));
  view.SetDrawShadow(true);
  EXPECT_EQ(fitted(), (gfx::Size{Width(u"one one") + 8, 34}));

  CHintBox& hint = GetScreenRoot().GetHintBox();
  hint.GetView().SetPosition(50, 60);
  hint.SetText(u"A hint that is much too long for one line of the box");
  EXPECT_GT(hint.GetView().GetHeight(), 2 * 16);
  // The box follows its label after wrapping and leaves a border of 3 pixels on each side.
  EXPECT_EQ(hint.GetLabel().GetView().GetBounds().Inflated(3), hint.GetView().GetBounds());
}

}  // namespace
}  // namespace vorq::gui
