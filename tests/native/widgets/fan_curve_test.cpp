/*
 * Drags the points of a fan curve editor and checks the curve it returns, the hint shown on the
 * way and the report at the end. Build sets up five points with their grips, and the tests move
 * them in curve coordinates that OnScreen turns into screen positions. The limits come from the
 * neighbouring points, so the order of the drags within a test matters.
 */
#include "control_fixture.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/fan_curve_container.h"
#include "gui/widgets/fan_curve_layout.h"
#include "gui/widgets/state_image.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

class FanCurveTest : public ControlTest {
 protected:
  static constexpr gfx::Point kOrigin{100, 100};
  static constexpr int kPointSide = 10;

  void Build(const std::array<int, FanCurve::kPoints>& temperatures) {
    FanCurveBlock block{};
    // y grows downwards, so a smaller y is a higher duty; the manual curve climbs from 200 to 20.
    block.manual.y = {200, 180, 150, 100, 20};
    block.standard = {{0, 100, 200, 300, 400}, {50, 50, 50, 50, 50}};
    for (size_t i = 0; i < temperatures.size(); ++i)
      block.manual.x[i] = FanTemperatureX(temperatures[i]);
    editor = &AddAt<CFanCurveContainer>(
        gfx::Rect::FromSize(kOrigin.x, kOrigin.y, kFanPlaneWidth, kFanPlaneHeight),
        {{AttrTag::FanCurve, &block}});
    // The grips are plain children of the editor's content, one for each curve point in the same
    // order.
    for (size_t i = 0; i < temperatures.size(); ++i) {
      Add<CStateImage>({{AttrTag::Width, kPointSide}, {AttrTag::Height, kPointSide}},
                       *editor->GetContent());
    }
    editor->SetCurveMode(FanProfile::Manual);
    editor->RestorePointPositions();
    Settle();
  }

  // Grips and targets get the same shift, so dragging from Grip(p) to OnScreen(x, y) asks for
  // exactly x and y on the curve.
  static gfx::Point OnScreen(int x, int y) { return {kOrigin.x + x + 2, kOrigin.y + y + 2}; }
  gfx::Point Grip(size_t point) const { return OnScreen(Curve().x[point], Curve().y[point]); }
  FanCurve Curve() const { return editor->GetPointPositions(); }

  CFanCurveContainer* editor = nullptr;
};

TEST_F(FanCurveTest, ADragShowsItsValuesIsReportedAndCanBeUndone) {
  Build({0, 20, 40, 70, 75});
  const FanCurve saved = Curve();
  const CHintBox& hint = GetScreenRoot().GetHintBox();
  MoveTo(Grip(2));
  Hold(PointerButtonCode::Left);
  MoveTo(OnScreen(247, 123));
  EXPECT_TRUE(hint.GetView().IsVisible());
  EXPECT_EQ(hint.GetLabel().GetText(), u"Temperature: 50\u00B0C\nFan Power Duty: 50%");

  Hold(PointerButtonCode::None);
  EXPECT_FALSE(hint.GetView().IsVisible());
  EXPECT_TRUE(editor->IsChanged());
  EXPECT_THAT(TakeActions(), ElementsAre(ItemAction::Activate));

  editor->RestorePointPositions();
  Settle();
  EXPECT_EQ(Curve(), saved);
  EXPECT_FALSE(editor->IsChanged());
}

// Near the screen's right or bottom edge the hint has no room; it must not stay up with the values
// of an earlier place.
TEST_F(FanCurveTest, TheHintGoesWhenTheCursorReachesTheEdgeOfTheScreen) {
  Build({0, 20, 40, 70, 75});
  const CHintBox& hint = GetScreenRoot().GetHintBox();
  for (const gfx::Point edge : {gfx::Point{ScreenWidth() - 20, 123}, {400, ScreenHeight() - 20}}) {
    MoveTo(Grip(2));
    Hold(PointerButtonCode::Left);
    MoveTo(OnScreen(247, 123));
    ASSERT_TRUE(hint.GetView().IsVisible());
    MoveTo(edge);
    EXPECT_FALSE(hint.GetView().IsVisible()) << Narrow(hint.GetLabel().GetText());
    // The button is still held, so coming back from the edge shows the hint again, with the values
    // of the new place.
    MoveTo(OnScreen(247, 60));
    EXPECT_TRUE(hint.GetView().IsVisible());
    EXPECT_EQ(hint.GetLabel().GetText(), u"Temperature: 50\u00B0C\nFan Power Duty: 76%");
    Hold(PointerButtonCode::None);
  }
}

TEST_F(FanCurveTest, ThePointsKeepTheirOrderAndTheDutyNeverFalls) {
  Build({0, 20, 40, 70, 75});
  // Point 1 stands at 20 degrees and point 2 has to stay 5 above it, so it stops at 25.
  Drag(Grip(2), OnScreen(10, 150));
  EXPECT_EQ(Curve().x[2], FanTemperatureX(25));
  Drag(Grip(3), OnScreen(480, 100));
  EXPECT_EQ(Curve().x[3], FanTemperatureX(75));
  // Point 1 stops at y 20 and takes points 2 and 3 up with it, since a later point may not have a
  // lower duty.
  Drag(Grip(1), OnScreen(-50, -50));
  EXPECT_EQ(Curve().x[1], 0);
  EXPECT_THAT(Curve().y, ElementsAre(200, 20, 20, 20, 20));
  // Downwards it works the other way: point 3 stops at 200 and pulls points 1 and 2 down, while
  // the last one stays at 20.
  Drag(Grip(3), OnScreen(Curve().x[3], 400));
  EXPECT_THAT(Curve().y, ElementsAre(200, 200, 200, 200, 20));
}

TEST_F(FanCurveTest, APointWithoutRoomKeepsItsTemperature) {
  // With 5 degrees to each neighbour the point would need at least 45 and at most 40. No
  // temperature fits, so just the duty follows the drag.
  Build({0, 40, 42, 45, 75});
  for (const int x : {20, 450}) {
    Drag(Grip(2), OnScreen(x, 140));
    EXPECT_EQ(Curve().x[2], FanTemperatureX(42));
    EXPECT_EQ(Curve().y[2], 140);
  }
}

TEST_F(FanCurveTest, APresetIsOnlyDrawn) {
  Build({0, 20, 40, 70, 75});
  const FanCurve before = Curve();
  editor->SetCurveMode(FanProfile::Standard);
  // The standard preset is level at y 50 from x 0 to 400, so this pixel lies on its line.
  EXPECT_EQ(PixelAt({kOrigin.x + 250, kOrigin.y + 50}), 0xF2B700U);
  Drag(Grip(2), OnScreen(247, 123));
  EXPECT_EQ(Curve(), before);
}

}  // namespace
}  // namespace vorq::gui
