/*
 * Covers what widgets share: attributes, notifications, reports of their item, refresh timers and
 * scrolling, followed by the conversion between stored values and text. The widget tests drive
 * input through the fixture and read the results from the codes that a Container records or from
 * the reports that the fixture collects. The value tests need no session and run as tables of
 * cases, one for formatting bytes and one for parsing what was typed.
 */
#include <gmock/gmock.h>

#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/value_text.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

class WidgetBaseTest : public testing::Test, protected test::ToolkitFixture {};

// Makes the inherited helpers callable from the tests and keeps the notifications in the order of
// their arrival, including those that come from widgets inside it.
struct Container final : CWidget {
  using CWidget::CWidget;
  using CWidget::PlaceChildVisible;
  using CWidget::Report;
  using CWidget::ScrollChildIntoView;
  using CWidget::StartRefreshTimer;

  void OnNotification(NotifyCode code) override {
    codes.push_back(code);
    if (code == NotifyCode::FocusGained) RelayFocusGained();
  }

  std::vector<NotifyCode> codes;
};

TEST_F(WidgetBaseTest, AttributesReachTheViewTheLooksAndTheParameters) {
  auto& widget = Add<CWidget>({{AttrTag::Width, 50},
                               {AttrTag::Width, 80},
                               {AttrTag::InsetX, 6},
                               {AttrTag::ForegroundSelected, 0xFF010203},
                               {AttrTag::BackgroundDisabled, 0xFF040506},
                               {AttrTag::IconIdHover, 9},
                               {AttrTag::Spacing, 4},
                               {AttrTag::FontFile, kSetupImagePackage},
                               {AttrTag::ImageFileFocused, kSetupImagePackage},
                               {AttrTag::ImageIdHover, CursorShape::Hand},
                               {AttrTag::ImageId, 0}});
  // The later of the two widths wins, so the content is 80 wide and the inset moves it to 6
  // through 86. No height was given, which leaves it at 0.
  EXPECT_EQ(widget.GetContentView().GetBounds(), (gfx::Rect{6, 0, 86, 0}));
  EXPECT_EQ(widget.Looks()[Look::Selected].foreground, 0xFF010203);
  EXPECT_EQ(widget.Looks()[Look::Disabled].background, 0xFF040506);
  EXPECT_EQ(widget.Looks()[Look::Hover].icon.Get()->id, 9);
  EXPECT_EQ(widget.GetParameter(AttrTag::Spacing), 4);
  // A parameter that was not among the attributes reads as -1, which keeps it apart from a given
  // 0.
  EXPECT_EQ(widget.GetParameter(AttrTag::Orientation), -1);
  // Compares addresses: the view must show the very bitmap that the cache holds for this id.
  EXPECT_EQ(widget.GetView().GetBackgroundImage(),
            GetImageCache().GetByRef({.id = std::to_underlying(CursorShape::Hand)}));

  EXPECT_TRUE(widget.GetFontFile() && widget.Looks()[Look::Focused].image.Get());
  // Even an empty list takes away the font and image files of the list before it, so a file does
  // not carry over from one application of attributes to the next.
  widget.ApplyAttributes({});
  EXPECT_FALSE(widget.GetFontFile() || widget.Looks()[Look::Focused].image.Get());
}

// The plain widget has the focus, and the container around it hears of what happens there. Of the
// three characters typed, only the tab turns into a notification. The second move stays within the
// widget and so brings no further HoverOn.
TEST_F(WidgetBaseTest, FocusHoverAndNavigationKeysBecomeNotifications) {
  using enum NotifyCode;
  auto& outer = Add<Container>({{AttrTag::Width, 99}, {AttrTag::Height, 99}});
  auto& inner = Add<Container>({{AttrTag::Width, 99}, {AttrTag::Height, 99}}, outer.GetView());
  auto& widget = Add<CWidget>(
      {{AttrTag::Width, 9}, {AttrTag::Height, 9}, {AttrTag::Focusable, true}}, inner.GetView());
  GetApplication().FocusFirst();
  EXPECT_EQ(outer.GetView().GetFocusProxy(), &inner.GetView());
  EXPECT_EQ(outer.GetView().GetInnermostFocusProxy(), &widget.GetView());

  Press(SCAN_PAGE_DOWN);
  Type(u"\ta\r");
  MoveTo({1, 1});
  MoveTo({2, 2});
  EXPECT_EQ(widget.GetLook(), Look::HoverFocused);
  MoveTo({500, 500});
  EXPECT_THAT(inner.codes, ElementsAre(FocusGained, PageDown, TabNext, HoverOn, HoverOff));
}

TEST_F(WidgetBaseTest, OnlyAWidgetThatCanReportDoesSoAndShowsTheHand) {
  auto& widget =
      Add<Container>({{AttrTag::Width, 9}, {AttrTag::Height, 9}, {AttrTag::Focusable, true}});
  const CView& cursor = GetScreenRoot().GetCursorView();
  // Taken before the pointer moves, as the image to compare with: it must change over a widget
  // that can report and come back after the widget is gone.
  const gfx::Bitmap* arrow = cursor.GetBackgroundImage();
  MoveTo({1, 1});
  EXPECT_NE(cursor.GetBackgroundImage(), arrow);
  EXPECT_TRUE(widget.Report(ItemAction::Activate, uint64_t{3}));
  EXPECT_EQ(reports.at(0).item, &item);

  // The temporary owner destroys the item at the end of this statement, so the widget is left with
  // an item that no longer exists and must refuse to report.
  widget.SetItem(std::make_unique<Item>().get());
  EXPECT_FALSE(widget.Report(ItemAction::Activate));

  Page().RemoveChild(widget.GetView());
  MoveTo({2, 2});
  EXPECT_EQ(cursor.GetBackgroundImage(), arrow);
}

// The widget is removed from inside its own report, while its timer is being served. Exactly one
// action may arrive, although time runs on after it.
TEST_F(WidgetBaseTest, ARefreshMayDestroyTheWidget) {
  auto& widget = Add<Container>({});
  widget.StartRefreshTimer(2);
  on_report = [&](ItemReport&) { Page().RemoveChild(widget.GetView()); };
  Advance(1000);
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Refresh));
}

TEST_F(WidgetBaseTest, ScrollingBringsAChildToAnEdge) {
  auto& list = Add<Container>({{AttrTag::Y, 50}, {AttrTag::Width, 100}, {AttrTag::Height, 100}});
  CView& content = list.GetContentView().AddChild();
  CView& row = content.AddChild();
  row.SetPosition(200, 300);
  row.SetSize(40, 20);

  list.ScrollChildIntoView(content, row, list.GetView(), 5, Axis::Horizontal, Edge::Trailing);
  Advance(200);
  // The row's right edge comes to the list's width of 100 less the gap of 5. It began at 240, so
  // it has travelled 145 to the left.
  EXPECT_EQ(row.GetBounds().right, 95);
  list.ScrollChildIntoView(content, row, list.GetView(), 5, Axis::Vertical, Edge::Trailing);
  // Called while the vertical scroll has only been started, and the later request decides: the row
  // ends at the list's top of 50 plus the gap of 5, not at the trailing edge. The wait shows that
  // the earlier scroll does not pull it back.
  list.PlaceChildVisible(content, row, list.GetView(), 5, Edge::Leading);
  Advance(200);
  EXPECT_EQ(row.GetAbsoluteY(), 55);
}

constexpr auto kSigned = NumberFormat::SignedDecimal;
constexpr auto kUnsigned = NumberFormat::UnsignedDecimal;
constexpr auto kHex = NumberFormat::Hexadecimal;

TEST(ValueTextTest, StoredValuesAreShownByType) {
  // Little-endian, year first: 0xE8, 0x07 is 0x07E8 = 2024, followed by month, day, hour, minute
  // and second.
  const Bytes time = {0xE8, 0x07, 3, 7, 9, 5, 3};
  const struct {
    Bytes block;
    ValueType type;
    NumberFormat format;
    std::optional<String> text;
  } cases[] = {
      {{0xFF, 0x01}, ValueType::U8, kSigned, u"255"},
      {{0xFF, 0x01}, ValueType::I8, kSigned, u"-1"},
      {{0x1F}, ValueType::U32, kHex, u"1F"},
      {Bytes(8, 0xFF), ValueType::U64, kUnsigned, u"18446744073709551615"},
      {{0, 0, 0, 0, 0, 0, 0, 0x80}, ValueType::I64, kSigned, u"-9223372036854775808"},
      {{2}, ValueType::Boolean, kSigned, u"1"},
      {{'a', 0, 'b', 0}, ValueType::String, kSigned, u"ab"},
      {{'a', 0}, ValueType::LiveValue, kSigned, std::nullopt},
      {time, ValueType::Date, kSigned, u"03/07/2024"},
      {time, ValueType::Time, kSigned, u"09:05:03"},
      {time, ValueType::TimeShort, kSigned, u"09:05"},
  };
  // The block need not match the size of the type. Surplus bytes are ignored, so {0xFF, 0x01} is
  // 255 as U8 and -1 as I8, and a single byte is enough for a U32. A Boolean shows 1 for any value
  // but zero, as the 2 does, and a LiveValue has no text here.
  for (const auto& [block, type, format, text] : cases) {
    EXPECT_EQ(FormatValueText(ValueFromBytes(block, type), type, format), text);
  }
  // A minus sign counts as a digit, the 0x prefix does not, and zero has none.
  EXPECT_EQ(CountValueDigits(-45, kSigned, ValueType::I16), 3);
  EXPECT_EQ(CountValueDigits(0x100, kHex, ValueType::U16), 3);
  EXPECT_EQ(CountValueDigits(0, kUnsigned, ValueType::U16), 0);
}

// Decimal input ends at the first character that is no digit, so "12a" gives 12, while hexadecimal
// input with a foreign character is rejected. Nothing, or a lone minus, counts as 0. The limit is
// 64 bits and not the width of the type: 256 passes for a U8, but 2 to the power of 64 yields no
// value. A minus sign is refused for unsigned numbers.
TEST(ValueTextTest, TypedNumbersAreNeverWrappedOrCut) {
  const struct {
    StringView text;
    ValueType type;
    NumberFormat format;
    std::optional<uint64_t> number;
  } cases[] = {
      {u"12a", ValueType::U16, kUnsigned, 12},
      {u"12a", ValueType::U16, kHex, 0x12A},
      {u"12g", ValueType::U16, kHex, std::nullopt},
      {u"", ValueType::U16, kHex, 0},
      {u"-", ValueType::I8, kSigned, 0},
      {u" -45", ValueType::I8, kSigned, -45},
      {u"+256", ValueType::U8, kUnsigned, 256},
      {u"-1", ValueType::U64, kUnsigned, std::nullopt},
      {u"18446744073709551616", ValueType::U64, kUnsigned, std::nullopt},
      {u"10000000000000000", ValueType::U64, kHex, std::nullopt},
      {u"9223372036854775808", ValueType::I64, kSigned, std::nullopt},
      {u"-9223372036854775808", ValueType::I64, kSigned, uint64_t{1} << 63},
  };
  for (const auto& [text, type, format, number] : cases) {
    const std::optional<Value> value = ParseValueText(text, type, format);
    // Signed numbers are held as the bits of an unsigned one, so -45 is compared as 2 to the power
    // of 64 less 45, and the smallest I64 as the top bit alone.
    EXPECT_EQ(value ? std::optional(std::get<uint64_t>(*value)) : std::nullopt, number)
        << Narrow(text);
  }
}

}  // namespace
}  // namespace vorq::gui
