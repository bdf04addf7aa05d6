// list_growth: filling and laying out a list of 1,000 rows, against one of 100.
#include "bench/bench.h"
#include "gui/core/view_listener.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/label.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

constexpr int kShortList = 100;
constexpr int kLongList = 1000;
constexpr int kRowHeight = 32;
constexpr double kBound = 15;

void AddRow(test::ToolkitFixture& fixture, CView& list) {
  auto& row = fixture.Add<CFlowContainer>(
      {{AttrTag::Width, kDesignWidth}, {AttrTag::AutoHeight, true}}, list);
  auto& label = fixture.Add<CLabel>({{AttrTag::Width, kDesignWidth / 2},
                                     {AttrTag::Height, kRowHeight},
                                     {AttrTag::Focusable, true}},
                                    row.GetPanel());
  label.SetValueType(ValueType::String);
  label.SetValue(String(u"The name of a setting"));
}

// The rows take their height from their labels afterwards, through listeners, as on a form page.
void FillList(test::ToolkitFixture& fixture, int rows) {
  auto& list = fixture.Add<CVerticalListContainer>(
      {{AttrTag::Width, kDesignWidth}, {AttrTag::Height, kDesignHeight}});
  {
    const LayoutBatch batch(list.GetList());
    for (int i = 0; i < rows; ++i) AddRow(fixture, list.GetList());
  }
  FlushPendingListeners();
  GetFocusManager().Clear();
  test::ToolkitFixture::Page().RemoveChild(list.GetView());
}

void Measure() {
  test::ToolkitFixture fixture;
  const double growth = bench::TimeRatio([&] { FillList(fixture, kLongList); },
                                         [&] { FillList(fixture, kShortList); });
  bench::Report("list_growth", growth, kBound);
}

}  // namespace
}  // namespace vorq::gui

int main() { vorq::gui::Measure(); }
