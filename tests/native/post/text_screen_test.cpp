/*
 * Draws into the text screen shared through Post::Get() and compares what reaches a fake console.
 * Drawing changes the live grid; a flush then sends cells that differ from what the console
 * already shows. So a test starts the driver, draws, flushes, and reads the characters sent or the
 * console's cells. The POST message calls need no separate flush.
 */
#include "post/screen/text_screen.h"

#include <random>

#include "base/format.h"
#include "post/post.h"
#include "post/screen/text_drawing.h"
#include "post/screen/text_layout.h"
#include "screen_fixture.h"
#include "uefi/abi/console.h"

namespace vorq::post {
namespace {

using testing::ElementsAreArray;

class TextScreenTest : public ScreenTest {
 protected:
  static TextScreen& screen() { return Post::Get().text_screen(); }

  // What a flush sends to the console.
  String Flush() {
    // Marking rows dirty only makes the flush look at them again; unchanged cells are still held
    // back, so a second call returns an empty string.
    console().written.clear();
    screen().MarkAllRowsDirty();
    screen().FlushTextScreen();
    return console().written;
  }
};

// A change near the row's edge takes unchanged neighbours along: at column 1 the dot of column 0,
// at column 95 the blanks of 96 to 99. The one at column 25 goes alone.
TEST_F(TextScreenTest, FlushSendsOnlyWhatChanged) {
  StartDriver();
  const String run(30, u'.');
  PrintTextAt(screen(), {0, 3}, run + String(70, u' '), kWhiteOnBlue);
  Flush();
  EXPECT_EQ(Flush(), u"");
  PrintTextAt(screen(), {25, 3}, u"x", kKeepColours);
  EXPECT_EQ(Flush(), u"x");
  PrintTextAt(screen(), {1, 3}, u"ab", kKeepColours);
  EXPECT_EQ(Flush(), u".ab");
  PrintTextAt(screen(), {95, 3}, u"y", kKeepColours);
  EXPECT_EQ(Flush(), u"y    ");
}

TEST_F(TextScreenTest, TheConsoleFollowsAnySequenceOfDrawing) {
  StartDriver();
  std::mt19937 random(1);
  const auto upto = [&](int limit) { return static_cast<int>(random() % limit); };
  for (int step = 0; step < 200; ++step) {
    // Columns run from -5 to 104 and rows from -3 to 32, so drawing also has to be clipped at the
    // grid's edges.
    const CellRect area = {upto(110) - 5, upto(36) - 3, upto(60), upto(6)};
    if (step % 4 == 0) DrawTextWindow(screen(), area, upto(0x80), {.shadow = true});
    PrintTextAt(screen(), {area.column, area.row}, String(upto(15), u'a' + upto(26)),
                upto(2) * 0x1F);
    Flush();
    // The bottom-right cell is left out: it isn't sent, as writing it could scroll the console.
    for (int cell = 0; cell < 100 * 31 - 1; ++cell) {
      const TextCell wanted = screen().LiveRow(cell / 100)[cell % 100];
      ASSERT_TRUE(console().At(cell % 100, cell / 100) ==
                  (fake::Cell{wanted.character, wanted.attribute}))
          << "step " << step << ", cell " << cell;
    }
  }
}

TEST_F(TextScreenTest, ALongTextEndsWithTheGridAndNeverScrollsTheConsole) {
  StartDriver();
  PrintTextAt(screen(), {0, 0}, u"top", kGreyOnBlack);
  PrintTextAt(screen(), {98, 29}, String(5000, u'#'), kGreyOnBlack);
  Flush();
  EXPECT_EQ(console().Row(0), "top");
  EXPECT_EQ(console().Row(30), std::string(99, '#'));
}

// A console narrower but taller than the grid takes its width and keeps the grid's rows.
TEST_F(TextScreenTest, ANarrowTallConsoleNarrowsTheGridAlone) {
  constexpr size_t kMode80x50 = 1;
  console().SetMode(kMode80x50);
  StartDriver();
  EXPECT_EQ(screen().grid, (GridSize{80, 31}));
  EXPECT_EQ(console().mode().Mode, kMode80x50);
  PrintTextAt(screen(), {0, 30}, String(100, u'#'), kGreyOnBlack);
  Flush();
  EXPECT_EQ(console().Row(30), std::string(79, '#'));  // The grid's bottom-right cell stays.
  EXPECT_EQ(console().Row(31), "");
}

TEST_F(TextScreenTest, EscapesColourTheTextAndTakeNoRoom) {
  StartDriver();
  // Only a, b and c count, so (7 - 3) / 2 = 2 blanks lead. The second escape names just a
  // background and drops the earlier light blue.
  PrintTextAligned(screen(), 0, 7, 0, TextAlignment::Centre, u"a\x1b[1;34;47mb\x1b[41mc",
                   kGreyOnBlack);
  Flush();
  EXPECT_EQ(console().Row(0), "  abc");
  EXPECT_EQ(AttributeOf(u"a"), kGreyOnBlack);
  EXPECT_EQ(AttributeOf(u"b"), EFI_LIGHTBLUE | EFI_BACKGROUND_LIGHTGRAY);
  EXPECT_EQ(AttributeOf(u"c"), EFI_LIGHTGRAY | EFI_BACKGROUND_RED);
}

TEST_F(TextScreenTest, AWideCharacterTakesTwoCellsAndIsSentOnce) {
  StartDriver();
  PrintTextAt(screen(), {0, 0}, u"中文x", kWhiteOnBlue);
  EXPECT_EQ(screen().LiveRow(0)[4].character, u'x');
  EXPECT_EQ(Flush(), u"中文x");
  // Column 3 is the right half of the second wide character, so its left half in column 2 is
  // blanked too.
  FillTextRectangle(screen(), {3, 0, 2, 1}, kWhiteOnBlue);
  EXPECT_EQ(Flush(), u"中   ");
}

TEST_F(TextScreenTest, Wrapping) {
  StartDriver();
  // CR LF counts as one break and a final break adds no line. A wide character still gets a line
  // when the width is 1, and an open colour escape is repeated on the next line.
  const struct {
    StringView text;
    int width;
    std::vector<String> lines;
  } cases[] = {
      {u"one two three", 9, {u"one two", u"three"}},
      {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
      {u"a\r\nb\rc\n\nd\n", 9, {u"a", u"b", u"c", u"", u"d"}},
      {u"中文字", 5, {u"中文", u"字"}},
      {u"中文", 1, {u"中", u"文"}},
      {u"\x1b[41mab cd", 3, {u"\x1b[41mab", u"\x1b[41mcd"}},
  };
  for (const auto& [text, width, lines] : cases) {
    EXPECT_THAT(WrapTextToWidth(text, width), ElementsAreArray(lines));
  }
  EXPECT_EQ(WrapTextToWidth(String(4000, u'x'), 2).size(), 2000U);
}

TEST_F(TextScreenTest, MessagesWrapOverwriteAndKeepTheirColour) {
  StartDriver();
  manager_->DisplayPostMessage(u"ax\rb");
  constexpr TextAttribute kYellowOnBlue = EFI_YELLOW | EFI_BACKGROUND_BLUE;
  manager_->SetPostAttribute(kYellowOnBlue);
  // Messages wrap at 80 columns although the grid has 100.
  manager_->DisplayPostMessage((String(80, u'-') + u"rest").c_str());
  EXPECT_EQ(console().Row(0), "bx");
  EXPECT_EQ(console().Row(2), "rest");
  EXPECT_EQ(AttributeOf(u"rest"), kYellowOnBlue);

  EXPECT_EQ(manager_->SetPostCursor(100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(manager_->SetPostCursor(90, 5), EFI_SUCCESS);
  // A refused call leaves the cursor alone, so the next text starts at column 90 and ends at 94.
  EXPECT_EQ(manager_->DisplayPostMessageEx(u"no", 0), EFI_UNSUPPORTED);
  EXPECT_EQ(manager_->DisplayPostMessageEx(u"here", 1), EFI_SUCCESS);
  EXPECT_EQ(console().Find(u"here"), (fake::CellPosition{90, 5}));
  uint64_t column = 0;
  uint64_t row = 0;
  manager_->GetPostCursor(&column, &row);
  EXPECT_EQ(std::pair(column, row), std::pair(94UL, 5UL));
}

class ConsoleModeTest : public ScreenTest, public testing::WithParamInterface<size_t> {};

TEST_P(ConsoleModeTest, MessagesScrollInOrder) {
  console().SetMode(GetParam());
  StartDriver();
  EXPECT_EQ(Post::Get().text_screen().grid,
            (GridSize{int(console().columns()), int(console().rows())}));
  for (int line = 0; line < 40; line += 2) {
    manager_->DisplayPostMessage(Format(u"line %d\r\nline %d", line, line + 1).c_str());
  }
  // Of 40 lines, 15 to 39 remain in both modes: messages scroll within 25 rows whatever the grid's
  // height.
  for (int row = 0; row <= 24; ++row) {
    EXPECT_EQ(console().Row(row), "line " + std::to_string(15 + row));
  }
}

INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleModeTest, testing::Values(0, 2));

TEST_F(TextScreenTest, RowsCanBeWrittenWhetherChangedOrNot) {
  StartDriver();
  Flush();
  PrintTextAt(screen(), {98, 29}, u"abcd", kWhiteOnBlue);
  console().written.clear();
  // The range is cut to rows 29 and 30, and 100 + 99 cells go out. The empty flush afterwards
  // shows that this also updates what the screen knows of the console.
  screen().FlushTextScreenRows(29, 99);
  EXPECT_EQ(console().written, String(98, u' ') + u"abcd" + String(97, u' '));
  EXPECT_EQ(AttributeOf(u"cd"), kWhiteOnBlue);
  EXPECT_EQ(Flush(), u"");
}

}  // namespace
}  // namespace vorq::post
