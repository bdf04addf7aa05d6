#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numbers>
#include <random>
#include <string>

#include "gfx/blend.h"
#include "gfx/blur.h"

namespace vorq::gfx {
namespace {

constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;

Bitmap Drawn(int width, int height, const std::function<void(Canvas&)>& draw) {
  Bitmap bitmap = Bitmap::Create(width, height).value();
  Canvas canvas(bitmap);
  draw(canvas);
  return bitmap;
}

Bitmap Noise(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Bitmap bitmap = Bitmap::Create(width, height).value();
  for (Pixel& pixel : bitmap.Pixels()) pixel = Premultiply(random());
  return bitmap;
}

// Rows divided by '|'; '#' is opaque, '.' empty and '+' in between.
std::string Sketch(const Bitmap& bitmap) {
  std::string sketch;
  for (int y = 0; y < bitmap.Height(); ++y) {
    if (y > 0) sketch += '|';
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint8_t alpha = AlphaOf(bitmap.At(x, y));
      sketch += alpha == kOpaque ? '#' : alpha == 0 ? '.' : '+';
    }
  }
  return sketch;
}

double InkedArea(const Bitmap& bitmap) {
  double area = 0;
  for (const Pixel pixel : bitmap.Pixels()) area += AlphaOf(pixel) / 255.0;
  return area;
}

TEST(Blend, VectorAndScalarPathsAgreeWithTheFormula) {
  Bitmap source = Noise(1003, 1, 1);
  std::fill_n(source.Row(0) + 8, 9, kTransparent);
  std::fill_n(source.Row(0) + 24, 9, kRed);
  const Bitmap before = Noise(1003, 1, 2);
  for (const uint8_t alpha : {255, 128, 1}) {
    Bitmap after = before.Clone().value();
    BlendRow(after.Pixels(), source.Row(0), alpha);
    for (int x = 0; x < source.Width(); ++x) {
      const Pixel faded = ScalePixel(source.At(x, 0), alpha);
      ASSERT_EQ(after.At(x, 0), SourceOver(faded, before.At(x, 0))) << x;
      const double through = 1 - AlphaOf(source.At(x, 0)) * alpha / 65025.0;
      ASSERT_NEAR(GreenOf(after.At(x, 0)),
                  GreenOf(source.At(x, 0)) * alpha / 255.0 + GreenOf(before.At(x, 0)) * through,
                  1.5);
    }
  }
}

TEST(Canvas, ShapesOnTheGridAreCrisp) {
  const Paint outline{.style = PaintStyle::Stroke, .stroke_width = 1, .anti_alias = true};
  const std::array<PointF, 3> bend = {{{0, 0}, {3, 0}, {3, 3}}};
  const std::pair<std::function<void(Canvas&)>, const char*> cases[] = {
      {[](Canvas& c) {
         c.DrawRect({1, 1, 9, 3}, {});
       },
       "....|.###|.###|...."},
      {[](Canvas& c) {
         c.DrawRect({0.5, 0, 2, 1}, {.anti_alias = true});
       },
       "+#..|....|....|...."},
      {[&](Canvas& c) {
         c.DrawRect({0.5, 0.5, 3.5, 3.5}, outline);
       },
       "####|#..#|#..#|####"},
      {[](Canvas& c) {
         c.DrawLine({0, 3}, {4, 3}, {});
       },
       "....|....|....|####"},
      {[](Canvas& c) {
         c.DrawLine({2, 0}, {2, 3}, {.stroke_width = 3});
       },
       ".###|.###|.###|...."},
      {[&](Canvas& c) { c.DrawPolyline(bend, {}); }, "+###|...#|...#|...+"},
      {[](Canvas& c) {
         c.Rotate(90, {2, 2});
         c.DrawRect({0, 0, 3, 1}, {});
       },
       "...#|...#|...#|...."},
      {[](Canvas& c) {
         c.Save();
         c.Scale(2);
         c.ClipRect({0, 0, 1, 1});
         c.Fill({});
         c.Restore();
         c.DrawRect({3, 3, 4, 4}, {});
       },
       "##..|##..|....|...#"},
      {[&](Canvas& c) {
         c.ClipPolygon(bend);
         c.Fill({});
       },
       "+##.|.+#.|..+.|...."},
      {[](Canvas& c) {
         c.DrawRoundRect({-1e9, -1e9, 1e9, 1e9}, 5, {});
       },
       "####|####|####|####"},
  };
  for (const auto& [draw, expected] : cases) EXPECT_EQ(Sketch(Drawn(4, 4, draw)), expected);
}

TEST(Canvas, SmoothShapesCoverTheirTrueArea) {
  EXPECT_NEAR(InkedArea(Drawn(50, 50,
                              [](Canvas& c) {
                                c.DrawRoundRect({5, 5, 45, 35}, 8, {});
                              })),
              40 * 30 - (4 - std::numbers::pi) * 64, 2);
  EXPECT_NEAR(InkedArea(Drawn(50, 50,
                              [](Canvas& c) {
                                c.DrawLine({5, 45}, {35, 5}, {.stroke_width = 2});
                              })),
              100, 1);
}

TEST(Canvas, AClipOnlySelectsPixelsOfTheSamePicture) {
  const Bitmap picture = Noise(13, 9, 3);
  const auto scene = [&](Canvas& canvas) {
    canvas.Rotate(33, {20, 20});
    canvas.ClipRect({2, 2, 38, 36});
    canvas.DrawBitmapRect(picture, {3, 4, 35, 30}, {.alpha = 200});
    canvas.DrawRoundRect({8, 8, 30, 25}, 4, {.color = 0x80FF8000, .blur = {5}});
    canvas.DrawLine({0, 20}, {40, 20}, {.stroke_width = 6, .gradient = {{20, 20}, 15, kBlue}});
  };
  const Bitmap whole = Drawn(40, 40, scene);
  const Bitmap pieced = Drawn(40, 40, [&](Canvas& canvas) {
    for (const Rect piece : {Rect{0, 0, 17, 40}, Rect{17, 0, 40, 11}, Rect{17, 11, 40, 40}}) {
      canvas.Save();
      canvas.ClipRect(piece);
      scene(canvas);
      canvas.Restore();
    }
  });
  EXPECT_TRUE(std::equal(whole.Pixels().begin(), whole.Pixels().end(), pieced.Pixels().begin()));
  EXPECT_GT(InkedArea(whole), 300);
}

TEST(Canvas, BitmapsAreStretchedTurnedAndRecoloured) {
  Bitmap pair = Bitmap::Create(2, 1).value();
  pair.Row(0)[0] = kRed;
  pair.Row(0)[1] = kBlue;

  const Bitmap smooth = Drawn(4, 2, [&](Canvas& c) { c.DrawBitmapRect(pair, {0, 0, 4, 2}); });
  EXPECT_EQ(smooth.At(0, 1), kRed);
  EXPECT_EQ(smooth.At(1, 1), 0xFFBF003F);
  EXPECT_EQ(smooth.At(3, 0), kBlue);

  const Bitmap part = Drawn(4, 1, [&](Canvas& c) {
    c.DrawBitmapRect(pair, {1, 0, 2, 1}, {0, 0, 3, 1});
  });
  EXPECT_EQ(part.At(0, 0), kBlue);
  EXPECT_EQ(Sketch(part), "###.");

  const Bitmap turned = Drawn(2, 2, [&](Canvas& c) {
    c.Rotate(90, {1, 1});
    c.DrawBitmap(pair, {0, 0});
  });
  EXPECT_EQ(Sketch(turned), ".#|.#");
  EXPECT_EQ(turned.At(1, 1), kBlue);

  const ColorMatrix red_to_green = {0, 0, 0, 0, 16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  const auto recolour = [&](Canvas& c) { c.DrawBitmap(pair, {}, {.color_matrix = red_to_green}); };
  EXPECT_EQ(Drawn(1, 1, recolour).At(0, 0), 0xFF10FF00);
}

TEST(Blur, StylesKeepTheirSideOfTheEdge) {
  const std::pair<BlurStyle, const char*> cases[] = {{BlurStyle::Normal, ".++++++++."},
                                                     {BlurStyle::Solid, ".++####++."},
                                                     {BlurStyle::Outer, ".++....++."},
                                                     {BlurStyle::Inner, "...++++..."}};
  for (const auto& [style, expected] : cases) {
    const Paint paint{.blur = {2, style}};
    EXPECT_EQ(Sketch(Drawn(10, 1, [&](Canvas& c) { c.DrawRect({3, -9, 7, 9}, paint); })), expected);
  }
}

TEST(Blur, ABoxBlurSpreadsAColumnOverItsWindow) {
  Bitmap bitmap = Drawn(41, 3, [](Canvas& c) { c.DrawRect({20, 0, 21, 3}, {.color = kWhite}); });
  BoxBlur(bitmap, 10);
  for (int x = 0; x < bitmap.Width(); ++x) {
    EXPECT_EQ(bitmap.At(x, 1), x >= 10 && x <= 30 ? 0xFF0C0C0C : kBlack) << x;
  }
}

}  // namespace
}  // namespace vorq::gfx
