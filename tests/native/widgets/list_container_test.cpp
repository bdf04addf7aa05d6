/*
 * Moves the focus through vertical, horizontal and tree lists with keys, wheel and pointer, and
 * checks which block has it and how far the content has scrolled. The vertical view is 100 pixels
 * high, so the expected offsets follow from the row heights. Tree tests build on the vertical list
 * and count the rows shown from the height of its content.
 */
#include "container_fixture.h"
#include "gui/widgets/containers/horizontal_list_container.h"
#include "gui/widgets/containers/linear_layout.h"
#include "gui/widgets/containers/scroll_view.h"
#include "gui/widgets/containers/tree_node_container.h"
#include "gui/widgets/containers/vertical_list_container.h"

namespace vorq::gui {
namespace {

using enum AttrTag;
using testing::ElementsAre;

class VerticalListTest : public ContainerTest {
 protected:
  // Scrolling moves the inner list up, so its y is the negated offset.
  int Scrolled() const { return -list.GetList().GetY(); }

  CVerticalListContainer& list =
      Add<CVerticalListContainer>({{X, 100}, {Y, 100}, {Width, 300}, {Height, 100}});
};

TEST_F(VerticalListTest, FollowsTheFocusWithKeysAndWheel) {
  AddBlocks(list, 20, 280, 30);
  Focus(2);
  EXPECT_EQ(FocusAfter(SCAN_DOWN), 3);
  // Row 3 ends at 120, 20 below the view.
  EXPECT_EQ(Scrolled(), 20);
  EXPECT_EQ(FocusAfter(SCAN_END), 19);
  // The end is at 20 * 30 - 100 = 500.
  EXPECT_EQ(Scrolled(), 500);
  EXPECT_EQ(FocusAfter(SCAN_DOWN), 19);

  // The row that the edge cut stays in sight.
  EXPECT_EQ(FocusAfter(SCAN_PAGE_UP), 14);
  // The upper edge at 500 cuts row 16, which ends at 510; that becomes the lower edge, and 510 -
  // 100 = 410.
  EXPECT_EQ(Scrolled(), 410);
  EXPECT_EQ(FocusAfter(SCAN_HOME), 0);
  EXPECT_EQ(Scrolled(), 0);
  EXPECT_EQ(FocusAfter(SCAN_PAGE_DOWN), 4);
  // The lower edge at 100 cuts row 3, so its top at 90 becomes the upper edge.
  EXPECT_EQ(Scrolled(), 90);

  for (int notch = 0; notch < 2; ++notch) Click({200, 150}, PointerButtonCode::WheelUp);
  // The wheel scrolls by gliding, so the offset is checked after the glide has had its time.
  Advance(kGlideMilliseconds);
  EXPECT_EQ(Focused(), 2);
  EXPECT_EQ(Scrolled(), 60);
}

TEST_F(VerticalListTest, PagesThroughARowTallerThanTheViewAndStopsAtTheEnds) {
  AddBlocks(list, 1, 280, 240);
  Focus(0);
  std::vector<int> stops;
  for (const uint16_t key :
       {SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_PAGE_UP, SCAN_PAGE_UP, SCAN_PAGE_UP}) {
    Press(key);
    stops.push_back(Scrolled());
  }
  // A page here is 100 pixels and the range ends at 240 - 100 = 140, so the second step is a short
  // one, and so is the step from 40 to 0.
  EXPECT_THAT(stops, ElementsAre(100, 140, 140, 40, 0, 0));
}

TEST_F(VerticalListTest, TheThumbShowsThePlaceAndDragsAgainstTheContent) {
  AddBlocks(list, 4, 300, 50);  // The rows cover the thumb, so the press reaches it through one.
  Drag({200, 180}, {200, 130});
  EXPECT_EQ(Scrolled(), 50);
  // Half of the 200 pixels are in view, so the thumb is 50 high, and an offset of 50 puts its top
  // at 25. These are view coordinates; on the screen it starts at y 125.
  EXPECT_EQ(list.GetScrollView().GetThumb(), (gfx::Rect{290, 25, 293, 75}));
  EXPECT_EQ(PixelAt({391, 130}), 0xFFFFFF);
  EXPECT_EQ(PixelAt({391, 120}), 0);

  Drag({393, 160}, {393, 217});
  // Moving the thumb 57 down adds 200 * 57 / 456 = 25 to the offset.
  EXPECT_EQ(Scrolled(), 50 + 200 * 57 / 456);
}

TEST_F(VerticalListTest, ContentOnePixelTooTallScrollsByOnePixel) {
  AddBlocks(list, 1, 280, 101);
  Drag({200, 190}, {200, 110});
  EXPECT_EQ(Scrolled(), 1);
}

TEST_F(VerticalListTest, ScrollToFocusPlacesTheRowAtOnce) {
  AddBlocks(list, 20, 280, 30);
  GetFocusManager().SetLastFocusedView(blocks[10]);
  blocks[10]->PostNotification(NotifyCode::ScrollToFocus);
  // Row 10 ends at 330, and 330 - 100 = 230. No time is advanced, so a glide would fail here.
  EXPECT_EQ(Scrolled(), 230);
}

TEST_F(VerticalListTest, HiddenAndRemovedRowsTakeNoRoomAndRaisedOnesGoBack) {
  Bind(list, std::array<AttrRecord, 2>{{{StartOffset, 4}, {Spacing, 2}}});
  AddBlocks(list, 4, 280, 30);
  list.GetList().RemoveChild(*blocks[1]);
  blocks[3]->SetVisible(false);
  // Two rows are left: 4 + 30 + 2 + 30 = 66.
  EXPECT_EQ(list.GetList().GetHeight(), 66);

  // Raising a child changes the order among its siblings; ReorderChildren has to bring back the
  // order in which the rows were added.
  blocks[0]->BringToFront();
  list.GetList().GetLayout()->ReorderChildren(list.GetList());
  EXPECT_THAT(ChildrenOf(list.GetList()), ElementsAre(blocks[0], blocks[2], blocks[3]));
  EXPECT_EQ(blocks[2]->GetY(), 36);
}

TEST_F(ContainerTest, AHorizontalListWrapsAndScrollsTheFocusIn) {
  auto& row = Add<CHorizontalListContainer>({{Width, 200}, {Height, 30}});
  AddBlocks(row, 5, 80, 30);
  Focus(0);
  EXPECT_EQ(FocusAfter(SCAN_LEFT), 4);
  // Five blocks take 400 pixels in a view of 200.
  EXPECT_EQ(row.GetList().GetX(), -200);
  EXPECT_EQ(FocusAfter(SCAN_RIGHT), 0);
  EXPECT_EQ(row.GetList().GetX(), 0);

  Bind(row, std::array<AttrRecord, 1>{{{NoWrap, true}}});
  EXPECT_EQ(FocusAfter(SCAN_LEFT), 0);
  Focus(4);
  EXPECT_EQ(FocusAfter(SCAN_RIGHT), 4);
}

// Blocks: 0 holds 1 (which holds 2) and 3; 4 follows at the top level.
class TreeTest : public VerticalListTest {
 protected:
  TreeTest() {
    // Nodes are made depth first, so the block numbers follow the order in which an open tree
    // shows them.
    CTreeNodeContainer& first = AddNode(list, true);
    AddNode(AddNode(first, true), false);
    AddNode(first, false);
    AddNode(list, false);
    Focus(0);
    Settle();
  }

  CTreeNodeContainer& AddNode(CWidget& parent, bool expandable) {
    auto& node = Add<CTreeNodeContainer>(
        {{Width, 280}, {AutoHeight, true}, {Focusable, true}, {Expandable, expandable}},
        *parent.GetContent());
    node.SetValueType(ValueType::String);
    node.SetValue(String(u"Node"));
    blocks.push_back(&node.GetView());
    return node;
  }

  int RowsShown() {
    // Folding has to finish before the height is read. Closed children add nothing to it, so the
    // division counts visible headers.
    Settle();
    return list.GetList().GetHeight() / CTreeNodeContainer::kHeaderHeight;
  }
};

TEST_F(TreeTest, NodesOpenAndCloseWithKeysAndClicks) {
  EXPECT_EQ(RowsShown(), 2);
  Press(SCAN_RIGHT);
  EXPECT_EQ(RowsShown(), 4);
  // Up to 20 pixels in, a click hits the arrow and opens the node. One pixel further it leaves the
  // node open but still gives it the focus, so the Left key then closes block 1.
  Click({blocks[1]->GetAbsoluteX() + 20, blocks[1]->GetAbsoluteY() + 10});
  EXPECT_EQ(RowsShown(), 5);
  Click({blocks[1]->GetAbsoluteX() + 21, blocks[1]->GetAbsoluteY() + 10});
  EXPECT_EQ(RowsShown(), 5);
  Press(SCAN_LEFT);
  EXPECT_EQ(RowsShown(), 4);
  EXPECT_THAT(TakeActions(), testing::Each(ItemAction::RowFocus));

  WidgetOf(blocks[3])->SetState(WidgetState::Disabled);
  list.GetView().BroadcastNotification(NotifyCode::CollapseAll);
  EXPECT_EQ(RowsShown(), 2);
  list.GetView().BroadcastNotification(NotifyCode::ExpandAll);
  // The disabled block 3 gets no row: 0, 1, 2 and 4 are shown.
  EXPECT_EQ(RowsShown(), 4);
}

TEST_F(TreeTest, AStateChangeFoldsTheChildrenWithTheArrow) {
  Press(SCAN_RIGHT);
  auto& node = *blocks[0]->GetHandlerAs<CTreeNodeContainer>();
  node.SetState(WidgetState::Normal);
  EXPECT_FALSE(node.IsExpanded());
  EXPECT_EQ(RowsShown(), 2);
  Press(SCAN_RIGHT);
  EXPECT_EQ(RowsShown(), 4);
}

TEST_F(TreeTest, TheKeysWalkTheNodesAsTheyShow) {
  EXPECT_EQ(FocusAfter(SCAN_DOWN), 4);
  list.GetView().BroadcastNotification(NotifyCode::ExpandAll);
  Focus(0);
  for (const int next : {1, 2, 3, 4, 4}) EXPECT_EQ(FocusAfter(SCAN_DOWN), next);
  // Five rows are 15 pixels taller than the view of 100, so each header is 23 high.
  EXPECT_EQ(Scrolled(), 15);
  for (const int previous : {3, 2, 1, 0, 0}) EXPECT_EQ(FocusAfter(SCAN_UP), previous);
  EXPECT_EQ(Scrolled(), 0);
  EXPECT_EQ(FocusAfter(SCAN_PAGE_DOWN), 4);
  EXPECT_EQ(FocusAfter(SCAN_PAGE_UP), 0);
}

TEST_F(TreeTest, EnterAndTheEndOfTheHeaderActivate) {
  // The part of the header that activates is its last 22 pixels; one pixel before it the click
  // merely takes the focus.
  Click({100 + 280 - 23, 110});
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::RowFocus));
  Click({100 + 280 - 22, 101});
  Type(u"\r");
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Activate, ItemAction::Activate));
}

}  // namespace
}  // namespace vorq::gui
