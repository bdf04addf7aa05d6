// The arithmetic of JPEG decoding, all in 14-bit fixed point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorq::gfx {

// The 8-point inverse DCT, in place on values[0], values[stride] ... values[7 * stride].
void InverseDct8x8(int16_t* values, size_t stride);

// 0x00RRGGBB. `y` includes the level shift of 128; `cb` and `cr` are centred on 0.
uint32_t YCbCrToRgb(int32_t y, int32_t cb, int32_t cr);

}  // namespace vorq::gfx
