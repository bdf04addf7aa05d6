// ANSI colour sequences in texts: ESC "[" parameters "m".
#pragma once

#include <optional>

#include "base/text.h"

namespace vorq {

inline constexpr StringView kColorEscapeStart = u"\x1b[";

struct ColorEscape {
  static constexpr uint8_t kNoNumber = 0xFF;

  uint8_t first = kNoNumber;   // Before the first ";".
  uint8_t second = kNoNumber;  // Before the second ";".
  uint8_t last = kNoNumber;    // Before the "m".
  size_t length = 0;           // The whole sequence, with its "m".
};

// The sequence that the text starts with, if it ends within ten characters.
std::optional<ColorEscape> ParseColorEscape(StringView text);

// The last complete sequence of the text that has at most eleven characters; empty without one.
StringView ExtractColorEscape(StringView text);

// The parameters of the sequence, in either spelling, that the text starts with; the sequence is
// taken off the text. Nothing when there is none.
std::optional<StringView> TakeColorEscape(StringView& text);

// The text without its sequences, also those spelled with a backslash and "x1b". A start that no
// "m" follows stays as it is.
String StripColorEscapes(StringView text);

}  // namespace vorq
