/*
 * Drags children of a list and a wrap container with a simulated pointer and checks where they
 * land. The list tests read the reported id order, which follows the blocks' new places; the wrap
 * test looks at positions and at the focus order.
 */
#include "container_fixture.h"
#include "gui/widgets/containers/drag_list_container.h"
#include "gui/widgets/containers/drag_wrap_container.h"

namespace vorq::gui {
namespace {

using enum AttrTag;
using testing::ElementsAre;

class DragListTest : public ContainerTest {
 protected:
  CDragListContainer& AddList(Axis axis, int count, IdList ids) {
    auto& list = Add<CDragListContainer>({{Width, 700}, {Height, 700}, {Orientation, axis}});
    AddBlocks(list, count, 100, 50);
    list.SetValue(std::move(ids));
    return list;
  }

  // Old reports are cleared first, so at(0) is the first one this drag caused; without a report it
  // throws and the test fails.
  IdList OrderAfterDrag(size_t block, gfx::Point travel) {
    reports.clear();
    const gfx::Point from = CentreOf(*blocks[block]);
    Drag(from, {from.x + travel.x, from.y + travel.y});
    return std::get<IdList>(reports.at(0).parameter);
  }
};

TEST_F(DragListTest, ADropReportsEveryIdInTheNewOrder) {
  auto& list = AddList(Axis::Vertical, 12, {5, 0, 7, 1, 2, 3, 4, 6, 8, 9, 10, 11});
  EXPECT_THAT(OrderAfterDrag(11, {30, -560}), ElementsAre(11, 5, 0, 7, 1, 2, 3, 4, 6, 8, 9, 10));
  EXPECT_EQ(blocks[11]->GetBounds().Origin(), (gfx::Point{0, 0}));

  // A refresh with the stored order does not deal the ids out anew.
  list.SetValue(IdList{5, 0, 7, 1, 2, 3, 4, 6, 8, 9, 10, 11});
  EXPECT_THAT(OrderAfterDrag(1, {0, 600}), ElementsAre(11, 5, 7, 1, 2, 3, 4, 6, 8, 9, 10, 0));
  EXPECT_EQ(blocks[1]->GetY(), 550);

  EXPECT_EQ(GetFocusManager().FindTarget(FocusTarget::Last), blocks[1]);
  Focus(11);
  EXPECT_EQ(FocusAfter(SCAN_DOWN), 0);
}

TEST_F(DragListTest, AChildSwapsOnceItHasGoneHalfWay) {
  AddList(Axis::Horizontal, 3, {1, 2, 3});
  // Blocks are 100 wide, so one moved by 49 falls back and one moved by 50 swaps.
  EXPECT_THAT(OrderAfterDrag(0, {49, 0}), ElementsAre(1, 2, 3));
  EXPECT_EQ(blocks[0]->GetX(), 0);
  EXPECT_THAT(OrderAfterDrag(0, {50, 0}), ElementsAre(2, 1, 3));
}

TEST_F(DragListTest, EntriesWithoutAChildKeepTheirPlaces) {
  auto& list = AddList(Axis::Vertical, 3, {});
  list.SetChildId(*blocks[0], 4);
  list.SetChildId(*blocks[1], 0);
  list.SetChildId(*blocks[2], 2);
  list.SetValue(IdList{9, 4, 0xFFFF, 0, 2, 8});
  // The blocks carry 4, 0 and 2 from top to bottom. Raising the last gives 2, 4, 0, which fill
  // indexes 1, 3 and 4 again.
  EXPECT_THAT(OrderAfterDrag(2, {0, -100}), ElementsAre(9, 2, 0xFFFF, 4, 0, 8));
}

TEST_F(DragListTest, AChildMayBeRemovedWhileItIsDragged) {
  auto& list = AddList(Axis::Vertical, 3, {1, 2, 3});
  MoveTo({50, 25});
  Hold(PointerButtonCode::Left);
  MoveTo({50, 80});
  list.GetList().RemoveChild(*blocks[0]);
  MoveTo({50, 120});
  Hold(PointerButtonCode::None);
  // Id 1 has lost its child but keeps its slot, so only 2 and 3 change places.
  EXPECT_THAT(OrderAfterDrag(2, {0, -50}), ElementsAre(1, 3, 2));
}

TEST_F(ContainerTest, WrappedChildrenStayOnThePanelAndChangePlacesInTheirRow) {
  auto& wrap = Add<CDragWrapContainer>({{Width, 350}, {Height, 200}, {MarginX, 10}, {GapX, 5}});
  AddBlocks(wrap, 4, 100, 50);
  MoveTo({60, 25});
  Hold(PointerButtonCode::Left);
  MoveTo({900, 700});
  // The dragged block stops at 350 - 100 - 10 = 240 and 200 - 50 = 150.
  EXPECT_EQ(blocks[0]->GetBounds().Origin(), (gfx::Point{240, 150}));
  Hold(PointerButtonCode::None);
  // A row holds three blocks, at 10, 115 and 220; the dropped one takes the third place.
  EXPECT_EQ(blocks[0]->GetBounds().Origin(), (gfx::Point{220, 0}));
  EXPECT_EQ(blocks[3]->GetBounds().Origin(), (gfx::Point{10, 50}));

  Focus(2);
  wrap.OnKey(KeyAction::Right);
  EXPECT_EQ(Focused(), 0);
}

}  // namespace
}  // namespace vorq::gui
