#pragma once

#include <functional>

#include "gfx/typeface.h"

namespace vorq::gfx {

// Draws one character of a face at a size; an empty glyph when the face lacks it.
using DigitRenderer = std::function<Glyph(char32_t digit, int size)>;

// The glyph for a character that no face holds: a frame around its code point in hexadecimal, in
// two rows, so that the character can still be told apart from its neighbours and looked up.
Glyph CodePointBox(char32_t code_point, int size, const DigitRenderer& digit);

}  // namespace vorq::gfx
