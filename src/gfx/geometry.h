// Points, rectangles and affine transforms. The y axis points down; right and bottom edges are
// exclusive.
#pragma once

#include <optional>
#include <type_traits>

namespace vorq::gfx {

template <typename T>
struct BasicPoint {
  T x = 0;
  T y = 0;

  friend constexpr bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

using Point = BasicPoint<int>;
using PointF = BasicPoint<float>;

struct Size {
  int width = 0;
  int height = 0;

  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

template <typename T>
struct BasicRect {
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  static constexpr BasicRect FromSize(T x, T y, T width, T height) {
    return {x, y, x + width, y + height};
  }

  constexpr T Width() const { return right - left; }
  constexpr T Height() const { return bottom - top; }
  constexpr BasicPoint<T> Origin() const { return {left, top}; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }

  constexpr bool Contains(BasicPoint<T> point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  constexpr bool Contains(const BasicRect& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).IsEmpty(); }

  // The common area; all zero when there is none.
  constexpr BasicRect Intersection(const BasicRect& other) const {
    const BasicRect common{Max(left, other.left), Max(top, other.top), Min(right, other.right),
                           Min(bottom, other.bottom)};
    return common.IsEmpty() ? BasicRect{} : common;
  }

  // The smallest rectangle around both; an empty one adds nothing.
  constexpr BasicRect Union(const BasicRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {Min(left, other.left), Min(top, other.top), Max(right, other.right),
            Max(bottom, other.bottom)};
  }

  constexpr BasicRect Translated(T dx, T dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }

  // Grown on every side; a negative amount shrinks.
  constexpr BasicRect Inflated(T amount) const {
    return {left - amount, top - amount, right + amount, bottom + amount};
  }

  // Whole pixels convert to real coordinates freely; the way back is RoundOut or Round.
  constexpr operator BasicRect<float>() const
    requires std::is_integral_v<T>
  {
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
            static_cast<float>(bottom)};
  }

  friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;

 private:
  static constexpr T Min(T a, T b) { return a < b ? a : b; }
  static constexpr T Max(T a, T b) { return a > b ? a : b; }
};

using Rect = BasicRect<int>;
using RectF = BasicRect<float>;

constexpr PointF ToPointF(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Conversions to whole pixels. They saturate far outside any bitmap, so every float is safe.
int Floor(float value);
int Ceil(float value);
int Round(float value);
Rect Round(const RectF& rect);
Rect RoundOut(const RectF& rect);

// Maps (x, y) to (xx * x + xy * y + dx, yx * x + yy * y + dy).
struct Transform {
  float xx = 1;
  float xy = 0;
  float yx = 0;
  float yy = 1;
  float dx = 0;
  float dy = 0;

  static constexpr Transform Translation(float x, float y) { return {.dx = x, .dy = y}; }
  static constexpr Transform Scaling(float x, float y) { return {.xx = x, .yy = y}; }
  // Positive angles turn clockwise on the screen.
  static Transform Rotation(float degrees, PointF pivot);

  constexpr bool IsAxisAligned() const { return xy == 0 && yx == 0; }
  constexpr bool IsTranslation() const { return IsAxisAligned() && xx == 1 && yy == 1; }

  constexpr PointF Map(PointF p) const {
    return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy};
  }
  // The bounding box of the mapped rectangle.
  RectF MapRect(const RectF& rect) const;
  // By how much lengths grow.
  float ScaleFactor() const;
  std::optional<Transform> Inverse() const;

  // Applies `inner` first, then this transform.
  Transform operator*(const Transform& inner) const;
};

}  // namespace vorq::gfx
