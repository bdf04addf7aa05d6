// A full-screen translucent blend through the 2D kit, against pixman's.
#include <pixman.h>

#include <random>

#include "bench/bench.h"
#include "gfx/canvas.h"

namespace {

using vorq::gfx::Bitmap;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kBound = 1.5;

// No pixel is empty or opaque, so neither side can take a short cut.
Bitmap TranslucentNoise() {
  std::minstd_rand random;
  Bitmap bitmap = Bitmap::Create(kWidth, kHeight).value();
  for (vorq::gfx::Pixel& pixel : bitmap.Pixels()) {
    pixel = vorq::gfx::Premultiply(vorq::gfx::WithAlpha(random(), 1 + random() % 254));
  }
  return bitmap;
}

pixman_image_t* Wrap(Bitmap& bitmap) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, bitmap.Row(0),
                                  kWidth * sizeof(vorq::gfx::Pixel));
}

}  // namespace

int main() {
  Bitmap layer = TranslucentNoise();
  Bitmap screen = TranslucentNoise();
  vorq::gfx::Canvas canvas(screen);
  pixman_image_t* source = Wrap(layer);
  pixman_image_t* target = Wrap(screen);
  const auto with_kit = [&] { canvas.DrawBitmap(layer, {0, 0}); };
  const auto with_pixman = [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
  };
  vorq::bench::Report("blend_ratio", vorq::bench::TimeRatio(with_kit, with_pixman), kBound);
  pixman_image_unref(source);
  pixman_image_unref(target);
}
