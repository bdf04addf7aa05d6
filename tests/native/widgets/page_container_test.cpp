/*
 * Lays out, focuses and animates the containers that make up a page. Some tests compare block
 * positions after a layout; others press a key and look at which block has the focus or which
 * report came out. The transition and drawer tests move time forward with Advance and check the
 * state both on the way and at the end.
 */
#include "gui/widgets/containers/page_container.h"

#include "container_fixture.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "gui/core/timers.h"
#include "gui/widgets/containers/drawer_container.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/horizontal_list_container.h"
#include "gui/widgets/push_button.h"

namespace vorq::gui {
namespace {

using enum AttrTag;
using testing::ElementsAre;

gfx::Point PlaceOf(const CView* view) { return {view->GetX(), view->GetY()}; }

TEST_F(ContainerTest, AFlowWrapsStepsAroundFixedChildrenAndTakesTheirHeight) {
  auto& flow = Add<CFlowContainer>(
      {{Width, 250}, {AutoHeight, true}, {MarginX, 10}, {MarginY, 4}, {GapX, 5}, {GapY, 2}});
  AddBlocks(flow, 3, 100, 20);
  Settle();
  // Two blocks end at 10 + 100 + 5 + 100 = 215 and a third would need 320 of the 250 pixels. It
  // starts a new row at 4 + 20 + 2 = 26, which makes the height 26 + 20 + 4 = 50.
  EXPECT_EQ(PlaceOf(blocks[1]), (gfx::Point{115, 4}));
  EXPECT_EQ(PlaceOf(blocks[2]), (gfx::Point{10, 26}));
  EXPECT_EQ(flow.GetView().GetHeight(), 50);

  // This flag takes the block out of the flow, so it stays at (0, 0) and block 0 has to start
  // right of it, at 100 + 5.
  blocks[2]->SetNoParentRelayout(true);
  blocks[2]->SetPosition(0, 0);
  flow.GetPanel().Arrange();
  EXPECT_EQ(PlaceOf(blocks[0]), (gfx::Point{105, 4}));
}

TEST_F(ContainerTest, AFlowCanStartAtTheBottomRight) {
  auto& flow = Add<CFlowContainer>(
      {{Width, 300}, {Height, 40}, {AttrTag::FlowMode, FlowMode::FromBottomRight}});
  AddBlocks(flow, 2, 50, 30);
  // The row is pushed to the right but keeps its order: the last block ends 10 pixels from the
  // edge, and both stand on the bottom at 40 - 30 = 10.
  EXPECT_EQ(PlaceOf(blocks[0]), (gfx::Point{175, 10}));
  EXPECT_EQ(PlaceOf(blocks[1]), (gfx::Point{240, 10}));
}

TEST_F(ContainerTest, AFlowRowCyclesLightsUpAndReportsTheFocus) {
  auto& flow = Add<CFlowContainer>({{Y, 100},
                                    {Width, 300},
                                    {Height, 40},
                                    {AttrTag::FlowMode, FlowMode::CycleWithArrowsAndTab},
                                    {BackgroundFocused, 0xFF0000FF},
                                    {BackgroundHover, 0xFF00FF00}});
  AddBlocks(flow, 2, 50, 30);
  // Block 2 lies outside the row and gives the focus somewhere to go.
  AddBlock(Page(), 10, 10);
  MoveTo({20, 110});
  EXPECT_EQ(PixelAt({200, 120}), 0x00FF00);
  Focus(1);
  // With the pointer away, the focus alone decides the background.
  MoveTo({500, 500});
  EXPECT_EQ(PixelAt({200, 120}), 0x0000FF);
  EXPECT_EQ(FocusAfter(SCAN_RIGHT), 0);
  Type(u"\t");
  EXPECT_EQ(Focused(), 1);

  reports.clear();
  Focus(2);
  EXPECT_EQ(PixelAt({200, 120}), 0);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0].action, ItemAction::RowFocus);
  // Leaving the row is reported as a RowFocus as well; the parameter tells the two apart.
  EXPECT_EQ(std::get<uint64_t>(reports[0].parameter), kRowFocusLost);
}

TEST_F(ContainerTest, TheWrapModeDecidesWhereTheFocusLeavesAPanel) {
  auto& page = Add<CPageContainer>({});
  AddBlocks(page, 1, 10, 10);
  auto& panel = Add<CPageContainer>({}, page.GetView());
  AddBlocks(panel, 3, 10, 10);  // Blocks 1 to 3.
  AddBlocks(page, 1, 10, 10);

  using enum gui::FocusWrapMode;
  const struct {
    gui::FocusWrapMode mode;
    size_t from;
    uint16_t key;
    int to;
  } cases[] = {
      {Wrap, 3, SCAN_DOWN, 1},         {LeaveAtEnds, 2, SCAN_DOWN, 3},
      {LeaveAtEnds, 3, SCAN_DOWN, 4},  {LeaveAtEnds, 4, SCAN_DOWN, 0},
      {RowWithTab, 2, SCAN_UP, 2},     {RowWithTab, 1, SCAN_LEFT, 0},
      {RowLeavingDown, 2, SCAN_UP, 2}, {RowLeavingDown, 2, SCAN_DOWN, 4},
      {RowLeavingUp, 2, SCAN_UP, 0},   {RowLeavingBothWays, 1, SCAN_LEFT, 3},
      {ClosedRow, 3, SCAN_RIGHT, 3},   {PassEverything, 1, SCAN_RIGHT, 2},
  };
  for (const auto& test : cases) {
    Bind(panel, std::array<AttrRecord, 1>{{{AttrTag::FocusWrapMode, test.mode}}});
    Focus(test.from);
    EXPECT_EQ(FocusAfter(test.key), test.to) << "case " << &test - cases;
  }
}

TEST_F(ContainerTest, APageWrapsPastDisabledEntriesAndReportsUnusedKeys) {
  auto& page = Add<CPageContainer>({{RefreshPeriod, 10}});
  AddBlocks(page, 4, 10, 10);
  GetFocusManager().SetFocusable(*blocks[0], false);
  GetFocusManager().SetFocusable(*blocks[3], false);
  Focus(2);
  // Tab goes on from 2 past block 3, wraps past block 0 and lands on 1; Up goes the same way back.
  page.OnKey(KeyAction::Tab);
  EXPECT_EQ(Focused(), 1);
  page.OnKey(KeyAction::Up);
  EXPECT_EQ(Focused(), 2);

  // A key comes as itself, never under an ItemAction that shares its number (Escape's is Cancel's).
  Press(SCAN_ESC);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0].key.action, KeyAction::Escape);
  EXPECT_EQ(reports[0].key.record.scan_code, SCAN_ESC);
  // A refresh period of 10 runs out once in these 1100 milliseconds.
  Advance(1100);
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Key, ItemAction::Refresh));
}

TEST_F(ContainerTest, ASetupPageSendsSidewaysKeysToItsTabBar) {
  auto& page = Add<CVorqSetupPageContainer>({});
  auto& tabs = Add<CHorizontalListContainer>(
      {{Width, 300}, {Height, 30}, {NoWrap, true}, {ActivateOnMove, true}}, page.GetView());
  for (int i = 0; i < 2; ++i) {
    blocks.push_back(
        &Add<CPushButton>({{Width, 80}, {Height, 30}, {Focusable, true}}, tabs.GetList())
             .GetView());
  }
  AddBlocks(Add<CPageContainer>({}, page.GetView()), 1, 10, 10);
  Focus(0);
  EXPECT_EQ(FocusAfter(SCAN_LEFT), 0);  // The page and the bar do not hand the key to and fro.

  // The report of a focus change carries the item of the focused widget, so the block needs one to
  // compare with.
  Item setting;
  WidgetOf(blocks[2])->SetItem(&setting);
  Focus(2);
  EXPECT_EQ(reports.back().action, ItemAction::PageFocus);
  EXPECT_EQ(reports.back().focused_item, &setting);
  // The page passes Right to the bar, which goes on from its first tab to the second.
  // ActivateOnMove makes that move an activation.
  EXPECT_EQ(FocusAfter(SCAN_RIGHT), 1);
  EXPECT_EQ(reports.back().action, ItemAction::Activate);
}

TEST_F(ContainerTest, TransitionsEndInAKnownStateHoweverTheyAreInterrupted) {
  auto& page = Add<CSlidePageContainer>({{X, 40}, {Width, 300}, {Height, 100}});
  CView& view = page.GetView();
  page.StartTransition();
  Advance(200);
  EXPECT_GT(view.GetX(), 40);
  EXPECT_FALSE(IsTransitionIdle());
  // The slide is cut off by a fade, and the fade by a start without SetFadeOut. That last start
  // decides: the page ends visible at its own x, with nothing left of the fade.
  page.SetFadeOut(true);
  page.StartTransition();
  Advance(300);
  page.StartTransition();
  Advance(450);
  EXPECT_TRUE(view.IsVisible() && view.GetAlpha() == gfx::kOpaque && IsTransitionIdle());
  EXPECT_EQ(view.GetX(), 40);

  page.SetFadeOut(true);
  page.StartTransition();
  Advance(450);
  // A finished fade hides the view but gives it back its full alpha, so showing it again needs no
  // repair.
  EXPECT_TRUE(!view.IsVisible() && view.GetAlpha() == gfx::kOpaque);

  page.StartTransition();
  // Removing the view in the middle of a transition has to end it too, or the application would
  // never count as idle again.
  Page().RemoveChild(view);
  EXPECT_TRUE(IsTransitionIdle());
}

// Nothing reaches a page on its way in, neither then nor once it is in, while a press elsewhere,
// on a tab say, is taken at once. Keys given after it is in are taken.
TEST_F(ContainerTest, InputNeverReachesAPageThatIsSlidingIn) {
  auto& page = Add<CPageContainer>({{Width, 300}, {Height, 100}});
  CView& row =
      Add<CPushButton>({{Width, 100}, {Height, 30}, {Focusable, true}}, page.GetView()).GetView();
  CView& tab = Add<CPushButton>({{X, 400}, {Width, 80}, {Height, 30}, {Focusable, true}}).GetView();
  // Taking the actions empties the record, so each call counts what came since the one before.
  const auto activations = [this] {
    const std::vector<ItemAction> actions = TakeActions();
    return std::count(actions.begin(), actions.end(), ItemAction::Activate);
  };
  // A hand that clicks the view and then gives Enter, a tick of the loop's timers apart, while
  // the page slides in.
  Timer hand;
  const auto click_during_transition = [&](CView& view) {
    int step = 0;
    page.StartTransition();
    // The callback refers to step and view, which end with this lambda. It therefore has to stop
    // the timer itself, after three ticks, while Settle is still running.
    hand.Start(1, [&, &view = view] {
      fake::Pointer& pointer = firmware.pointer();
      if (step == 0) pointer.MoveTo(CentreOf(view).x, CentreOf(view).y);
      if (step == 1) pointer.Press(PointerButtonCode::Left);
      if (step == 2) pointer.Lift();
      if (step == 2) firmware.keyboard().Press(u'\r');
      if (++step == 3) hand.Stop();
    });
    Settle();
  };
  Settle();
  // The row has the focus before the page slides, so Enter has a target and would activate it if
  // it got through.
  GetFocusManager().SetFocus(&row);
  click_during_transition(row);
  EXPECT_EQ(activations(), 0);
  Type(u"\r");
  EXPECT_EQ(activations(), 1);

  click_during_transition(tab);
  // The tab outside the page is activated once by the click and Enter together.
  EXPECT_EQ(activations(), 1);
}

TEST_F(ContainerTest, ADrawerOpensAtItsCornerAgainAndAgain) {
  AddBlock(Page(), 10, 10);
  auto& drawer = Add<CDrawerContainer>({{X, 824}, {Width, 200}, {Height, 300}, {Orientation, 0}});
  for (int i = 0; i < 2; ++i) AddBlock(drawer.GetPanel(), 100, 40);
  for (int round = 0; round < 2; ++round) {
    // The corner that opens the drawer starts at 1004, which is 20 pixels before the right edge of
    // the drawer at 824 + 200.
    MoveTo({1003, 0});
    EXPECT_FALSE(drawer.IsOpen());
    MoveTo({1004, 20});
    Advance(750);
    EXPECT_TRUE(drawer.GetPanel().IsVisible());
    EXPECT_EQ(blocks[2]->GetBounds().Origin(), (gfx::Point{824, 40}));
    Focus(1);
    EXPECT_EQ(FocusAfter(SCAN_DOWN), 2);

    // The pointer is inside the open panel first and then leaves it past x 824, which closes the
    // drawer. The focus returns from the hidden panel to block 0.
    MoveTo({900, 200});
    MoveTo({800, 200});
    Advance(750);
    EXPECT_FALSE(drawer.GetPanel().IsVisible());
    EXPECT_EQ(Focused(), 0);
  }
}

}  // namespace
}  // namespace vorq::gui
