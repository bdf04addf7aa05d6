#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/geometry.h"

namespace vorq::gfx {

// How much of each pixel of an area a shape covers, from 0 to 255.
class Mask {
 public:
  Mask() = default;
  explicit Mask(const Rect& bounds)
      : bounds_(bounds),
        coverage_(static_cast<size_t>(bounds.Width()) * static_cast<size_t>(bounds.Height())) {}

  const Rect& Bounds() const { return bounds_; }

  // The coverage at a point within the bounds, followed by the rest of its row.
  uint8_t* At(int x, int y) { return coverage_.data() + Offset(x, y); }
  const uint8_t* At(int x, int y) const { return coverage_.data() + Offset(x, y); }

  // The coverage at any point.
  uint8_t Sample(int x, int y) const { return bounds_.Contains(Point{x, y}) ? *At(x, y) : 0; }

 private:
  ptrdiff_t Offset(int x, int y) const {
    return ptrdiff_t{y - bounds_.top} * bounds_.Width() + (x - bounds_.left);
  }

  Rect bounds_;
  std::vector<uint8_t> coverage_;
};

}  // namespace vorq::gfx
