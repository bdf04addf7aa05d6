// Where and how large a POST image appears.
#pragma once

#include <optional>

#include "contracts/post_pictures.h"
#include "gfx/bitmap.h"

namespace vorq::post {

// For coordinates from other drivers; one that lies far off any screen stays off it.
gfx::Point LimitCoordinates(uint64_t x, uint64_t y);

struct ImagePosition {
  Placement placement = Placement::LeftTop;
  gfx::Point offset;  // From the edges that the placement names.
};

// The image's top-left corner, which may lie outside the screen.
gfx::Point PlaceImage(ImagePosition position, gfx::Size image, gfx::Size screen);

// The top edge that centres an image on the logo line, 38.2% down the screen.
int TopOnLogoLine(int image_height, int screen_height);

// The image's size when it fills the logo box, 40% of the screen each way, in its own proportions.
gfx::Size FitIntoLogoBox(gfx::Size image, gfx::Size screen);

// Nothing when the size is empty or memory is short.
std::optional<gfx::Bitmap> ScaleImageBilinear(const gfx::Bitmap& source, gfx::Size size);

}  // namespace vorq::post
