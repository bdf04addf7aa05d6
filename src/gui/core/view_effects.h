#pragma once

#include <optional>

#include "gfx/bitmap.h"
#include "gfx/paint.h"
#include "gui/core/view.h"

namespace vorq::gui {

// The properties that few views use. Only the view and the painting code see them.
struct CView::Effects {
  bool cache_as_bitmap = false;
  std::optional<gfx::Bitmap> cached_bitmap;  // Missing while it is out of date.
  bool blur_behind = false;
  bool use_color_matrix = false;
  gfx::ColorMatrix color_matrix{};
  float scale = 1;
  bool has_shadow_extent = false;
  int shadow_extent = 0;
};

}  // namespace vorq::gui
