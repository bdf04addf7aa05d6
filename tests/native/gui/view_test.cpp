/*
 * Exercises the view tree: lifetime, layouts, alignment, hit tests, focus search and change
 * listeners. Child builds small trees under the page from views with ids, and ChildIds reads the
 * order of siblings back. Column is a simple stacking layout that counts its runs and fails when
 * it is entered twice, which lets tests check how often a change leads to a new arrangement.
 * Listeners do not run when a value is set but in FlushPendingListeners, so those tests change
 * views first and flush afterwards.
 */
#include <gmock/gmock.h>

#include "gui/core/view_listener.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

class ViewTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  // The layout is told of the new child last, once it has its size, so that it is not arranged
  // with an unset height. The parent owns the view; the reference is good until the view is
  // removed.
  static CView& Child(CView& parent, int id, const gfx::Rect& bounds = {0, 0, 10, 10}) {
    CView& view = parent.AddChild();
    view.SetId(id);
    view.SetPosition(bounds.left, bounds.top);
    view.SetSize(bounds.Width(), bounds.Height());
    parent.NotifyLayoutChildAdded(view);
    return view;
  }

  static std::vector<int> ChildIds(const CView& view) {
    std::vector<int> ids;
    for (CView* child = view.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
      ids.push_back(child->GetId());
    }
    return ids;
  }
};

// Stacks the visible children from the top; a hidden child takes no room, and its old Y is left as
// it is.
struct Column : CViewLayout {
  void Arrange(CView& view) override {
    ++runs;
    // Setting a child's position below is itself a change that could ask for a layout. The flag is
    // still set at that time, so a nested run fails here.
    EXPECT_FALSE(std::exchange(running, true));
    int y = 0;
    for (const RefPtr<CView>& child : view.Children()) {
      if (!child->IsVisible()) continue;
      child->SetY(y);
      y += child->GetHeight();
    }
    running = false;
  }

  int runs = 0;
  bool running = false;
};

// The parent's colour is set before the element is created, and the element's content takes it
// over. Removing the parent must destroy the element and also clear the page's focus proxy, which
// would otherwise point to a view that no longer exists.
TEST_F(ViewTest, RemovingAViewEndsItsSubtreeAndItsHandlers) {
  CView& parent = Child(Page(), 1);
  parent.SetForegroundColor(gfx::kWhite);
  const WeakPtr<CElement> element(&Create<CElement>(parent));
  EXPECT_EQ(element->GetContentView().GetForegroundColor(), gfx::kWhite);
  parent.SetPosition(5, 7);
  EXPECT_EQ(element->GetContentView().GetAbsoluteY(), 37);

  Page().SetFocusProxy(&element->GetView());
  Page().RemoveChild(parent);
  EXPECT_FALSE(element);
  EXPECT_EQ(Page().GetFocusProxy(), nullptr);
}

TEST_F(ViewTest, ALayoutFollowsItsChildrenAndIsNeverReentered) {
  CView& list = Child(Page(), 0);
  list.SetAutoHeight(true);
  // The view takes ownership of the layout; the reference serves to read the counter and stays
  // valid as long as the list keeps this layout.
  Column& column = list.SetLayout(std::make_unique<Column>());
  CView& first = Child(list, 1);
  CView& second = Child(list, 2);
  CView& third = Child(list, 3);
  first.SetHeight(25);
  // 25 for the first child and 10 for the second put the third at 35, and its own 10 make the list
  // 45 high. Hiding the first leaves 20.
  EXPECT_EQ(third.GetY(), 35);
  EXPECT_EQ(list.GetHeight(), 45);
  first.SetVisible(false);
  EXPECT_EQ(list.GetHeight(), 20);

  first.BringToFront();
  third.SendToBack();
  // Front means last among the siblings and back means first. ReorderChildren then returns the
  // remaining two to the order in which they were added.
  EXPECT_THAT(ChildIds(list), ElementsAre(3, 2, 1));
  list.RemoveChild(second);
  column.ReorderChildren(list);
  EXPECT_THAT(ChildIds(list), ElementsAre(1, 3));
  EXPECT_EQ(third.GetPrevSibling(), &first);

  // Starts counting afresh: setting the same X must not cause a layout, nor must a real move once
  // the child has opted out.
  column.runs = 0;
  third.SetX(third.GetX());
  third.SetNoParentRelayout(true);
  third.SetX(40);
  EXPECT_EQ(column.runs, 0);
}

TEST_F(ViewTest, ABatchLaysOutAFewTimesHoweverManyRowsItAdds) {
  CView& list = Child(Page(), 0);
  list.SetAutoHeight(true);
  const Column& column = list.SetLayout(std::make_unique<Column>());
  {
    // The inner block ends the batch before the checks, which need the finished positions. A
    // thousand rows of 10 pixels make 10000, with the last one at 9990.
    const LayoutBatch batch(list);
    for (int row = 1; row <= 1000; ++row) Child(list, row);
  }
  EXPECT_LE(column.runs, 4);
  EXPECT_EQ(list.GetHeight(), 10000);
  EXPECT_EQ(list.FindById(1000)->GetY(), 9990);
}

// With a margin of -5 the far edge of the child lies 5 pixels outside its parent, while the parent
// grows to contain the child, so each adjustment calls for the next. The growth has to stop by
// itself; the exact width does not matter.
TEST_F(ViewTest, SizesThatChaseEachOtherDoNotHang) {
  CView& parent = Child(Page(), 1);
  CView& child = Child(parent, 2);
  parent.SetAutoWidth(true);
  child.SetMarginX(-5);
  child.SetHAlign(Alignment::Far);
  EXPECT_LT(parent.GetWidth(), 1000);
}

TEST_F(ViewTest, AlignmentAndScrollingPlaceAView) {
  CView& parent = Child(Page(), 1, {0, 0, 50, 100});
  CView& child = Child(parent, 2, {0, 0, 101, 20});
  child.SetHAlign(Alignment::Centre);
  child.SetMarginY(3);
  child.SetVAlign(Alignment::Far);
  parent.SetWidth(200);
  // The parent is widened after the alignment was chosen, so the child must be placed anew: (200 -
  // 101) / 2 rounds down to 49, and 100 - 20 - 3 gives 77.
  EXPECT_EQ(child.GetBounds().Origin(), (gfx::Point{49, 77}));

  parent.SetClipChildren(true);
  CView& tall = Child(parent, 3, {195, 40, 205, 300});
  tall.ScrollIntoView();
  // The view is 10 wide and moves left just enough to fit, to 190. At 260 it is taller than the
  // parent's 100, so its top is what gets aligned.
  EXPECT_EQ(tall.GetBounds().Origin(), (gfx::Point{190, 0}));
}

// The cover was added after the target and lies above it. Asking for hit targets only passes over
// the cover, and (60, 60) finds the target outside its parent until the parent clips. A hidden
// parent takes its subtree with it, which leaves the page.
TEST_F(ViewTest, HitTestsPassOverOtherViewsAndRespectClipping) {
  CView& parent = Child(Page(), 1, {0, 0, 50, 50});
  CView& target = Child(parent, 2, {40, 40, 80, 80});
  CView& cover = Child(parent, 3, {0, 0, 50, 50});
  target.SetHitTarget(true);
  EXPECT_EQ(Page().HitTest(45, 45, false), &cover);
  EXPECT_EQ(Page().HitTest(45, 45, true), &target);
  EXPECT_EQ(Page().HitTest(60, 60, true), &target);
  parent.SetClipChildren(true);
  EXPECT_EQ(parent.HitTest(60, 60, true), nullptr);
  parent.SetVisible(false);
  EXPECT_EQ(Page().HitTest(45, 45, true), &Page());
}

// The group lies between a disabled and a hidden widget, so a search from either end has to skip
// one and then descend into the group: forwards to its first child, backwards to its last.
TEST_F(ViewTest, TheFocusSearchPrefersProxiesAndSkipsWhatCannotBeFocused) {
  Add<CWidget>({{AttrTag::Focusable, true}}).SetState(WidgetState::Disabled);
  CView& group = Child(Page(), 1);
  CView& first = Add<CWidget>({{AttrTag::Focusable, true}}, group).GetView();
  CWidget& second = Add<CWidget>({{AttrTag::Focusable, true}}, group);
  Add<CWidget>({{AttrTag::Focusable, true}}).SetState(WidgetState::Hidden);
  EXPECT_EQ(CView::FindNextFocusable(Page().GetFirstChild()), &first);
  EXPECT_EQ(CView::FindPrevFocusable(Page().GetLastChild()), &second.GetView());

  // A proxy that names the group itself must not trap the search, which falls back to the
  // children.
  group.SetFocusProxy(&group);
  EXPECT_EQ(CView::FindNextFocusable(&group), &first);
  group.SetFocusProxy(&second.GetView());
  EXPECT_EQ(CView::FindNextFocusable(&group), &second.GetView());

  Page().SetFocusProxy(&group);
  Page().SetTrackSelection(true);
  // Follows the chain from the page through the group to the widget. After the group's proxy
  // changes, the next call must also deselect the earlier widget.
  Page().UpdateSelectedProxy();
  EXPECT_TRUE(second.IsSelected());
  group.SetFocusProxy(&first);
  Page().UpdateSelectedProxy();
  EXPECT_FALSE(second.IsSelected());
  EXPECT_TRUE(first.IsSelected());
}

TEST_F(ViewTest, ListenersAreCalledOncePerTurnForEventsThatShareABit) {
  CView& view = Child(Page(), 1);
  std::string calls;
  view.AddListener(ViewEvent::XChanged, [&] { calls += 'x'; });
  view.AddListener(ViewEvent::YChanged, [&] { calls += 'y'; });
  CViewListener& size = view.AddListener(ViewEvent::SizeChanged, [&] { calls += 's'; });
  // Hands the log over and empties it, so that each check sees only the calls of its own turn.
  const auto flushed = [&] {
    FlushPendingListeners();
    return std::exchange(calls, "");
  };

  // The first call sets the X that the view already has. Layout further down reaches the Y
  // listener although no call here changes Y, since events that share a bit wake the same
  // listeners.
  view.SetX(0);
  view.SetX(1);
  view.SetWidth(10);
  EXPECT_EQ(flushed(), "sx");
  view.Layout();
  EXPECT_EQ(flushed(), "y");
  view.BringToFront();
  view.SetHeight(1);
  // Removed while its call is still pending, so the change of height must no longer reach it.
  view.RemoveListener(size);
  EXPECT_EQ(flushed(), "x");
}

// The listener added last runs first and removes the view, so the failing one added before it must
// never be called. Setting the id after the removal requires the view to outlive its own callback.
TEST_F(ViewTest, ListenersMayDestroyViewsAndWakeEachOtherForever) {
  CView& doomed = Child(Page(), 1);
  CView& restless = Child(Page(), 2);
  doomed.AddListener(ViewEvent::XChanged, [] { ADD_FAILURE(); });
  doomed.AddListener(ViewEvent::XChanged, [&] {
    Page().RemoveChild(doomed);
    doomed.SetId(3);
  });
  restless.AddListener(ViewEvent::XChanged, [&] { restless.SetX(restless.GetX() + 1); });
  doomed.SetX(1);
  restless.SetX(1);
  FlushPendingListeners();
  EXPECT_THAT(ChildIds(Page()), ElementsAre(2));
  // Each call causes the next. Reaching 3 takes two calls within one flush, and the flush must
  // still return.
  EXPECT_GT(restless.GetX(), 2);
}

}  // namespace
}  // namespace vorq::gui
