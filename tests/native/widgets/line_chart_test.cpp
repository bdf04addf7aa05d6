/*
 * Draws separators and line charts, then probes single pixels on and beside the expected shapes.
 */
#include "gui/widgets/line_chart.h"

#include "container_fixture.h"
#include "gui/widgets/separator.h"

namespace vorq::gui {
namespace {

using enum AttrTag;
using ChartTest = ContainerTest;

TEST_F(ChartTest, ASeparatorIsAWhiteBarThroughItsMiddle) {
  Add<CSeparator>({{Width, 200}, {Height, 40}, {Y, 100}});
  // The middle lies at 100 + 40 / 2 = 120.
  EXPECT_EQ(PixelAt({50, 119}), 0);
  EXPECT_EQ(PixelAt({50, 121}), 0xFFFFFF);
  EXPECT_EQ(PixelAt({50, 122}), 0);
}

TEST_F(ChartTest, TheAreaUnderTheSamplesIsFilled) {
  const LineChartRecord history{.full_scale = 100};
  auto& chart = Add<CLineChart>({{Y, 100}, {Width, 100}, {Height, 100}, {ChartRecord, &history}});
  // A sample of 60 out of 100 reaches up to y 200 - 60 = 140. The samples gather at the right, and
  // thirty of them do not reach back to x 50.
  for (int i = 0; i < 30; ++i) chart.AddSample(60);
  EXPECT_NE(PixelAt({85, 150}), 0);
  EXPECT_EQ(PixelAt({85, 130}), 0);
  EXPECT_EQ(PixelAt({50, 150}), 0);
}

TEST_F(ChartTest, TheManualCurveStartsLevel) {
  const LineChartRecord preview{.draws_fan_curve = true};
  FanCurveBlock block{};
  block.profile = FanProfile::Manual;
  block.manual = {{0, 40, 60, 80, 100}, {70, 50, 30, 20, 0}};
  Add<CLineChart>({{Y, 100},
                   {Width, 140},
                   {Height, 100},
                   {CurveOffsetX, 10},
                   {CurveOffsetY, 5},
                   {ChartRecord, &preview},
                   {AttrTag::FanCurve, &block}});
  // Without the offsets the probes are (0, 75), (20, 50) and (110, 0). The second has the height
  // of the point at x 40 already at x 20, and the third lies beyond the last point.
  for (const gfx::Point on_curve : {gfx::Point{10, 180}, {30, 155}, {120, 105}}) {
    EXPECT_EQ(PixelAt(on_curve), 0xF2B700) << on_curve.x;
  }
}

}  // namespace
}  // namespace vorq::gui
