#pragma once

#include <array>
#include <optional>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace vorq::gfx {

enum class PaintStyle : uint8_t { Fill, Stroke };

enum class BlurStyle : uint8_t {
  Normal = 0,  // Fuzzy inside and outside the shape.
  Solid = 1,   // Solid inside, fuzzy outside.
  Outer = 2,   // Nothing inside, fuzzy outside.
  Inner = 3,   // Fuzzy inside, nothing outside.
};

// Softens the edge of a shape or glyph. A radius below 1 leaves it sharp.
struct MaskBlur {
  int radius = 0;
  BlurStyle style = BlurStyle::Normal;
};

// `inner` at the centre, `outer` from the radius on. Without a positive radius it has no effect.
struct RadialGradient {
  PointF centre{};
  float radius = 0;
  Color inner = kBlack;
  Color outer = kTransparent;
};

// Rows give red, green, blue and alpha; columns weigh red, green, blue, alpha and add a constant.
// Channels run from 0 to 255.
using ColorMatrix = std::array<float, 20>;

// How shapes and glyphs are drawn. Made to be written in place: {.color = kWhite}.
struct Paint {
  Color color = kBlack;
  PaintStyle style = PaintStyle::Fill;  // Lines are always stroked.
  float stroke_width = 0;               // 0 is a hairline: one pixel at any scale.
  bool anti_alias = false;              // Glyphs and slanted edges are always smooth.
  MaskBlur blur{};
  RadialGradient gradient{};  // Takes the place of `color`.
};

// How bitmaps are drawn.
struct BitmapPaint {
  uint8_t alpha = kOpaque;
  bool filter = true;  // Interpolate when scaling or rotating; else take the nearest pixel.
  std::optional<ColorMatrix> color_matrix{};
};

}  // namespace vorq::gfx
