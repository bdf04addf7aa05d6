#pragma once

#include <cstdint>
#include <optional>

#include "gfx/geometry.h"

namespace vorq::post {

struct PostDisplay;

// The bar that other drivers advance. It counts from its start, but shows only over the logo.
class PostProgressBar {
 public:
  // The bar is narrowed to a whole number of pixels per step. `step_count` is not 0.
  void Start(const gfx::Rect& area, uint64_t step_count);
  bool IsActive() const { return area_.has_value(); }
  // The logo is on the screen.
  void MakeDrawable() { drawable_ = true; }

  // Advances by one step and draws. Needs an active bar.
  void DrawPostProgressBar(PostDisplay& display);

 private:
  std::optional<gfx::Rect> area_;
  int step_ = 0;
  int progress_ = 0;
  bool drawable_ = false;
};

}  // namespace vorq::post
