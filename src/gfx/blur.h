#pragma once

#include "gfx/bitmap.h"
#include "gfx/mask.h"
#include "gfx/paint.h"

namespace vorq::gfx {

// Replaces each pixel by the opaque average of those within `radius` on both axes; the edge pixels
// repeat outwards. The cost does not depend on the radius.
void BoxBlur(Bitmap& bitmap, int radius);

// The softened mask, larger by the blur radius on every side.
Mask BlurMask(const Mask& mask, const MaskBlur& blur);

}  // namespace vorq::gfx
