#include <gmock/gmock.h>

#include <random>

#include "fake/display.h"
#include "gui/core/dirty_region.h"
#include "gui/core/display.h"
#include "gui/core/layer.h"
#include "gui/core/paint_manager.h"
#include "gui/core/screen_root.h"
#include "gui/widgets/decoration.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

constexpr gfx::Size kScreen{200, 150};
constexpr gfx::Color kRed = 0xFFFF0000;
constexpr gfx::Color kBlue = 0xFF0000FF;

class PaintingTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  PaintingTest() : ToolkitFixture(kScreen) { GetScreenRoot().GetCursorView().SetVisible(false); }

  static CView& Place(CView& view, const gfx::Rect& bounds) {
    view.SetPosition(bounds.left, bounds.top);
    view.SetSize(bounds.Width(), bounds.Height());
    return view;
  }

  static CView& Box(CView& parent, const gfx::Rect& bounds, gfx::Color color) {
    CView& view = Place(parent.AddChild(), bounds);
    view.SetBackgroundColor(color);
    return view;
  }

  std::vector<uint32_t> Paint() {
    GetPaintManager().RunRenderPass();
    GetPaintManager().RunCompositePass();
    return firmware.display().pixels();
  }

  std::vector<uint32_t> PaintFromScratch() {
    CView& root = GetPaintManager().GetRootView();
    root.ReleaseBackBuffers();
    root.InvalidateRect();
    return Paint();
  }
};

// Grows a tree and changes it in every way that shows on the screen.
class RandomScene {
 public:
  RandomScene(CView& page, unsigned seed) : page_(page), random_(seed) {}

  void Step() {
    std::erase(views_, nullptr);
    if (views_.size() < 12) return Grow();
    Change(*views_[Pick(0, static_cast<int>(views_.size()) - 1)]);
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }
  gfx::Color AnyColor() { return gfx::WithAlpha(random_(), Chance(60) ? 255 : Pick(0, 200)); }

  void Grow() {
    const int index = Pick(-4, static_cast<int>(views_.size()) - 1);
    CView& parent = index < 0 ? page_ : *views_[index];
    CView& view = Chance(30) ? Create<CElement>(parent).GetView() : parent.AddChild();
    view.SetPosition(Pick(-20, 80), Pick(-20, 60));
    view.SetSize(Pick(20, 160), Pick(20, 120));
    if (Chance(80)) view.SetBackgroundColor(AnyColor());
    if (Chance(20)) view.ShowImage({.id = std::to_underlying(CursorShape::Hand)});
    views_.emplace_back(&view);
  }

  void Change(CView& view) {
    const std::function<void()> changes[] = {
        [&] { view.SetX(Chance(10) ? 400 : Pick(-60, 150)); },
        [&] { view.SetY(Pick(-60, 120)); },
        [&] { view.SetSize(Pick(-10, 200), Pick(-10, 150)); },
        [&] { view.SetVisible(Chance(65)); },
        [&] { view.BringToFront(); },
        [&] { view.SendToBack(); },
        [&] { view.SetAlpha(Chance(50) ? 255 : Pick(0, 255)); },
        [&] { view.SetRotation(Chance(60) ? 0 : Pick(-180, 180)); },
        [&] { view.SetPivotX(Pick(0, 60)); },
        [&] { view.SetClipChildren(Chance(50)); },
        [&] { view.SetBackgroundColor(AnyColor()); },
        [&] { view.SetHasContent(Chance(70)); },
        [&] { view.SetCacheAsBitmap(Chance(30)); },
        [&] { view.SetBlurBehind(Chance(3)); },
        [&] { view.GetParent()->RemoveChild(view); },
    };
    changes[Pick(0, std::size(changes) - 1)]();
  }

  CView& page_;
  std::mt19937 random_;
  std::vector<WeakPtr<CView>> views_;
};

TEST_F(PaintingTest, AfterAnyChangesTheScreenEqualsAFullRepaint) {
  for (unsigned seed = 0; seed < 8; ++seed) {
    CView& page = Place(Page().AddChild(), Page().GetBounds());
    RandomScene scene(page, seed);
    for (int round = 0; round < 60; ++round) {
      for (int frame = 0; frame < 3; ++frame) {
        for (int step = 0; step <= round % 3; ++step) scene.Step();
        Paint();
      }
      const std::vector<uint32_t> shown = Paint();
      ASSERT_TRUE(shown == PaintFromScratch()) << "seed " << seed << ", round " << round;
    }
    Page().RemoveChild(page);
  }
}

TEST_F(PaintingTest, OnlyWhatChangedIsSent) {
  CView& viewport = Box(Page(), {10, 10, 60, 50}, kBlue);
  viewport.SetClipChildren(true);
  CView& content = Box(viewport, {0, 0, 50, 5000}, kRed);
  Settle();
  size_t& sent = firmware.display().pixels_sent;

  sent = 0;
  content.SetY(0);
  content.SetBackgroundColor(kRed);
  Advance(500);
  EXPECT_EQ(sent, 0U);

  content.SetY(-100);
  Settle();
  EXPECT_EQ(sent, 50U * 40);
}

TEST_F(PaintingTest, LayersAreStackedWithOpacityClipAndRotation) {
  Box(Page(), Page().GetBounds(), kRed);
  CView& cover = Box(Page(), Page().GetBounds(), kBlue);
  CView& child = Box(cover, {20, 20, 120, 40}, gfx::kWhite);
  EXPECT_EQ(PixelAt({30, 30}), 0xFFFFFFU);

  child.SetRotation(90);
  EXPECT_EQ(PixelAt({30, 30}), 0x0000FFU);
  EXPECT_EQ(PixelAt({10, 100}), 0xFFFFFFU);

  cover.SetAlpha(128);
  child.SetAlpha(128);
  EXPECT_EQ(child.GetEffectiveAlpha(), 64);
  EXPECT_EQ(PixelAt({150, 100}), 0x7F0080U);

  cover.SetHeight(50);
  EXPECT_NE(PixelAt({10, 100}), 0xFF0000U);
  cover.SetClipChildren(true);
  EXPECT_EQ(PixelAt({10, 100}), 0xFF0000U);
}

TEST_F(PaintingTest, EffectsChangeWhatIsComposited) {
  CView& column = Box(Page(), {100, 0, 101, 150}, gfx::kWhite);
  CView& swapped = Box(Page(), {0, 0, 20, 20}, kRed);
  swapped.SetColorMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  swapped.SetUseColorMatrix(true);
  EXPECT_EQ(PixelAt({5, 5}), 0x0000FFU);

  column.SetCacheAsBitmap(true);
  Place(Page().AddChild(), {0, 0, 5, 5}).SetBlurBehind(true);
  EXPECT_EQ(PixelAt({90, 70}), 0x0C0C0CU);
  EXPECT_EQ(PixelAt({89, 70}), 0U);
}

TEST_F(PaintingTest, OnlyViewsOnTheScreenWithAnAreaHoldLayers) {
  CView& parent = Box(Page(), {0, 0, 50, 50}, kBlue);
  CView& child = Box(parent, {0, 0, 10, 10}, kRed);
  CElement& squeezed = Create<CElement>(Page());
  squeezed.GetView().SetSize(10, 10);
  squeezed.GetContentView().SetBackgroundColor(kRed);
  Settle();
  EXPECT_NE(child.GetLayer(), nullptr);
  EXPECT_EQ(squeezed.GetContentView().GetLayer(), nullptr);

  parent.SetX(kScreen.width + 1);
  EXPECT_EQ(child.GetLayer(), nullptr);
  parent.SetX(100);
  EXPECT_EQ(PixelAt({105, 5}), 0xFF0000U);
}

TEST_F(PaintingTest, AMissingPictureShowsTheBackground) {
  CView& view = Box(Page(), {0, 0, 20, 20}, kBlue);
  view.ShowImage({.id = 1});
  EXPECT_EQ(view.GetBackgroundImage(), nullptr);
  EXPECT_EQ(PixelAt({5, 5}), 0x0000FFU);
}

TEST_F(PaintingTest, AWidgetsOutlineAndBodyFollowItsLook) {
  auto& widget = Add<CWidget>({{AttrTag::Width, 40},
                               {AttrTag::Height, 20},
                               {AttrTag::DrawOutline, true},
                               {AttrTag::DrawBody, true},
                               {AttrTag::BodyNormal, kBlue},
                               {AttrTag::BodyFocused, 0}});
  widget.RefreshLook();
  EXPECT_THAT((std::array{PixelAt({1, 10}), PixelAt({2, 10}), PixelAt({3, 10})}),
              ElementsAre(0, 0xFFFFFF, 0x0000FF));

  widget.OnFocusGained();
  widget.RefreshLook();
  EXPECT_THAT((std::array{PixelAt({37, 10}), PixelAt({36, 10})}), ElementsAre(0xF2B700, 0x0000FF));
}

TEST_F(PaintingTest, DecorationsDrawLinesBarsAndGlows) {
  using enum CDecoration::Style;
  const auto row_of = [&](CDecoration::Style style, int y) {
    CView& view = Place(Create<CDecoration>(Page(), style).GetView(), {0, 0, 100, 4});
    view.SetForegroundColor(kRed);
    // Red at the left, in the middle and at the right, in quarters of full strength.
    std::array<uint32_t, 3> quarters{};
    for (int i = 0; i < 3; ++i) quarters[i] = (gfx::RedOf(PixelAt({i * 99 / 2, y})) + 32) / 64;
    Page().RemoveChild(view);
    return quarters;
  };
  EXPECT_THAT(row_of(Line, 2), ElementsAre(0, 0, 0));
  EXPECT_THAT(row_of(Line, 3), ElementsAre(4, 4, 4));
  EXPECT_THAT(row_of(Bar, 0), ElementsAre(4, 4, 4));
  EXPECT_THAT(row_of(GlowFromLeft, 2), ElementsAre(4, 2, 0));
  EXPECT_THAT(row_of(GlowFromRight, 2), ElementsAre(0, testing::Le(2), 4));
  EXPECT_THAT(row_of(GlowFromCentre, 2), ElementsAre(0, 4, 0));
  EXPECT_THAT(row_of(CDecoration::Style{2}, 2), ElementsAre(0, 0, 0));
}

TEST_F(PaintingTest, TheScreenCanBeSavedAroundOtherDrawing) {
  Box(Page(), {0, 0, 20, 20}, kRed);
  const std::vector<uint32_t> before = Paint();
  GetDisplay().SaveScreen();
  GetDisplay().Clear();
  EXPECT_EQ(firmware.display().Pixel(5, 5), 0U);
  GetDisplay().RestoreScreen();
  EXPECT_TRUE(firmware.display().pixels() == before);
}

TEST(DisplayTest, TheFirstMode1024WideIsChosen) {
  fake::Firmware firmware;
  fake::Display& display = firmware.display();
  display.SetModes({{800, 600}, {1920, 1080}}, 1);
  SetGopMode1024(display.protocol());
  EXPECT_EQ(display.resolution().width, 1920U);
  display.SetModes({{800, 600}, {1024, 600}, {1024, 768}});
  SetGopMode1024(display.protocol());
  EXPECT_EQ(display.resolution(), (fake::Resolution{1024, 600}));
}

TEST(DirtyRegionTest, RectanglesNeverOverlapAndAreFew) {
  constexpr gfx::Rect kWhole{0, 0, 1000, 100};
  DirtyRegion region(kWhole);
  region.Add({1000, 0, 1010, 10});
  EXPECT_TRUE(region.IsEmpty());

  // Only the union of the last two reaches the first.
  region.Add({30, 0, 40, 10});
  region.Add({0, 0, 10, 30});
  region.Add({0, 20, 50, 40});
  EXPECT_THAT(region.Rects(), ElementsAre(gfx::Rect{0, 0, 50, 40}));

  for (int i = 1; i < 40; ++i) region.Add({i * 20, 50, i * 20 + 5, 60});
  EXPECT_EQ(region.Rects().size(), 40U);
  region.Add({0, 90, 5, 95});
  EXPECT_THAT(region.Rects(), ElementsAre(kWhole));
}

}  // namespace
}  // namespace vorq::gui
