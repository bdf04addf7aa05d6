// Draws the containers that have a look of their own, to build/native/screens/containers.png.
#include "container_fixture.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/tree_node_container.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/label.h"
#include "gui/widgets/line_chart.h"
#include "gui/widgets/separator.h"
#include "pictures/ids.h"

namespace vorq::gui {
namespace {

using enum AttrTag;

// Builds a page with a list of rows, a tree, a separator and two line charts, saves a picture of
// it and spot-checks three pixels. AddRow puts its labels into the `blocks` of the base class, so
// the test can focus one by index. The tree is expanded and the page settled before the pointer
// moves, because the pointer's target is computed from the laid out position of a node.
constexpr gfx::Color kPanel = 0xFF1E2229;

class ContainerSheetTest : public ContainerTest {
 protected:
  static void Name(CWidget& widget, StringView text) {
    widget.SetValueType(ValueType::String);
    widget.SetValue(String(text));
  }

  CWidget& AddList(int x) {
    return Add<CVerticalListContainer>(
        {{X, x}, {Y, 24}, {Width, 400}, {Height, 200}, {BackgroundColor, kPanel}});
  }

  void AddRow(CWidget& list) {
    auto& row = Add<CFlowContainer>(
        {{Width, 380}, {AutoHeight, true}, {MarginX, 8}, {BackgroundFocused, 0xFF2B4C55}},
        *list.GetContent());
    for (const StringView text : {u"Prompt", u"Value"}) {
      auto& label = Add<CLabel>(
          {{Width, 180}, {Height, 36}, {ForegroundColor, gfx::kWhite}, {Focusable, true}},
          row.GetPanel());
      Name(label, text);
      // Two entries per row: row i owns the indices 2i and 2i + 1.
      blocks.push_back(&label.GetView());
    }
  }

  CTreeNodeContainer& AddNode(CWidget& parent, bool expandable) {
    auto& node = Add<CTreeNodeContainer>({{Width, 400},
                                          {AutoHeight, true},
                                          {Expandable, expandable},
                                          {ExpandedArrowId, pictures::kDropDown},
                                          {CollapsedArrowId, pictures::kDropDown},
                                          {HoverImageId, pictures::kCurvePoint},
                                          {HoverInZoneImageId, pictures::kCurvePointActive}},
                                         *parent.GetContent());
    Name(node, expandable ? u"A form" : u"A setting");
    return node;
  }

  void AddCharts() {
    const LineChartRecord history{.full_scale = 100};
    auto& chart = Add<CLineChart>({{X, 24},
                                   {Y, 280},
                                   {Width, 400},
                                   {Height, 120},
                                   {BackgroundColor, kPanel},
                                   {ChartRecord, &history}});
    // A triangle wave between 40 and 80 that repeats after 80 samples: i = 0 gives 80, i = 40
    // gives 40 and i = 79 gives 79. It stays below the full scale of 100.
    for (int i = 0; i < 300; ++i)
      chart.AddSample(static_cast<uint16_t>(40 + std::abs(i % 80 - 40)));

    const LineChartRecord preview{.draws_fan_curve = true};
    FanCurveBlock block{};
    block.standard = {{40, 120, 200, 280, 320}, {80, 80, 50, 20, 0}};
    Add<CLineChart>({{X, 448},
                     {Y, 280},
                     {Width, 400},
                     {Height, 120},
                     {BackgroundColor, kPanel},
                     {CurveOffsetX, 17},
                     {CurveOffsetY, 13},
                     {ChartRecord, &preview},
                     {AttrTag::FanCurve, &block}});
  }
};

TEST_F(ContainerSheetTest, TheFocusedRowAndTheHoveredNodeStandOut) {
  Page().SetBackgroundColor(0xFF14171C);
  CWidget& rows = AddList(24);
  for (int i = 0; i < 12; ++i) AddRow(rows);
  CWidget& tree = AddList(448);
  CTreeNodeContainer& root = AddNode(tree, true);
  AddNode(AddNode(root, true), false);
  const CView& hovered = AddNode(root, false).GetView();
  // Sent once all the nodes exist, so that the hovered one, a child of the root, is laid out and
  // can be pointed at.
  tree.GetView().BroadcastNotification(NotifyCode::ExpandAll);
  Add<CSeparator>({{X, 24}, {Width, 824}, {Height, 16}, {Y, 244}});
  AddCharts();
  Settle();
  // Index 2 is the first label of the second row.
  Focus(2);
  MoveTo({hovered.GetAbsoluteX() + 200, hovered.GetAbsoluteY() + 4});

  SaveScreenshot("containers");
  // Rows are 36 high from y = 24, so 78 is the middle of the second row and 114 that of the third.
  // At x = 390 the point is well right of the focused label: the whole row has to light up, not
  // just the label.
  EXPECT_EQ(PixelAt({390, 78}), 0x2B4C55);
  EXPECT_EQ(PixelAt({390, 114}), kPanel & 0xFFFFFF);
  EXPECT_GT(PixelAt({780, hovered.GetAbsoluteY() + 4}), kPanel & 0xFFFFFF);
}

}  // namespace
}  // namespace vorq::gui
