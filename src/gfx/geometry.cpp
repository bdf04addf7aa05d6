/*
 * Turns real coordinates into whole pixels, and builds, combines, inverts and applies affine
 * transforms. The rounding functions all rest on Floor, which limits its input first so that the
 * cast to int is defined. Transforms are plain values that compose from right to left, and both
 * Rotation and Inverse depend on that order.
 */
#include "gfx/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorq::gfx {
namespace {

// Small enough that sums and differences of coordinates cannot overflow.
constexpr float kCoordinateLimit = 1 << 24;

float Saturate(float value) {
  // NaN fails the comparison and so becomes the lower limit; std::min alone would let it through
  // to the cast.
  return value > -kCoordinateLimit ? std::min(value, kCoordinateLimit) : -kCoordinateLimit;
}

// Makes the sine and cosine of right angles exact, so that such turns stay on the pixel grid.
float SnapToZero(double value) {
  constexpr double kNoise = 1e-9;
  return std::abs(value) < kNoise ? 0 : static_cast<float>(value);
}

}  // namespace

int Floor(float value) {
  const float limited = Saturate(value);
  const int truncated = static_cast<int>(limited);
  // The cast truncates towards zero, which is one too high for negative fractions: -1.5 becomes
  // -1, which exceeds -1.5, so the result is -2.
  return static_cast<float>(truncated) > limited ? truncated - 1 : truncated;
}

int Ceil(float value) { return -Floor(-value); }

// Halves go up, also below zero: 2.5 gives 3 and -0.5 gives 0.
int Round(float value) { return Floor(value + 0.5F); }

Rect Round(const RectF& rect) {
  return {Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom)};
}

Rect RoundOut(const RectF& rect) {
  return {Floor(rect.left), Floor(rect.top), Ceil(rect.right), Ceil(rect.bottom)};
}

Transform Transform::Rotation(float degrees, PointF pivot) {
  constexpr double kRadiansPerDegree = std::numbers::pi / 180;
  const double radians = degrees * kRadiansPerDegree;
  const float sine = SnapToZero(std::sin(radians));
  const float cosine = SnapToZero(std::cos(radians));
  const Transform turn{.xx = cosine, .xy = -sine, .yx = sine, .yy = cosine};
  // Read from the right: the pivot moves to the origin, the turn happens there, and the pivot
  // moves back.
  return Translation(pivot.x, pivot.y) * turn * Translation(-pivot.x, -pivot.y);
}

RectF Transform::MapRect(const RectF& rect) const {
  const PointF a = Map({rect.left, rect.top});
  const PointF b = Map({rect.right, rect.top});
  const PointF c = Map({rect.right, rect.bottom});
  const PointF d = Map({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

float Transform::ScaleFactor() const { return std::sqrt(std::abs(xx * yy - xy * yx)); }

std::optional<Transform> Transform::Inverse() const {
  const float determinant = xx * yy - xy * yx;
  if (determinant == 0) return std::nullopt;
  const Transform linear{.xx = yy / determinant,
                         .xy = -xy / determinant,
                         .yx = -yx / determinant,
                         .yy = xx / determinant};
  // The offset was added last, so it has to be taken off before the linear part is undone.
  return linear * Translation(-dx, -dy);
}

Transform Transform::operator*(const Transform& inner) const {
  const PointF offset = Map({inner.dx, inner.dy});
  return {.xx = xx * inner.xx + xy * inner.yx,
          .xy = xx * inner.xy + xy * inner.yy,
          .yx = yx * inner.xx + yy * inner.yx,
          .yy = yx * inner.xy + yy * inner.yy,
          .dx = offset.x,
          .dy = offset.y};
}

}  // namespace vorq::gfx
