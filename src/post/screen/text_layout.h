// Measuring and breaking text in cells. Widths follow the console's font: an Asian character takes
// two cells, colour escapes and width markers take none.
#pragma once

#include <vector>

#include "base/text.h"

namespace vorq::post {

// The length of the colour escape or width marker that `text` starts with, or 0.
size_t ControlSequenceLength(StringView text);

bool IsWideCharacter(char16_t character);
int WidthInCells(StringView text);
// How many leading characters fit in `cells`.
size_t CountCharsFittingWidth(StringView text, int cells);
StringView CutToCells(StringView text, int cells);
// A text wider than `cells` is cut and ends in "...".
String Ellipsize(StringView text, int cells);

// Lines end at CR, LF or CR LF. A line end at the very end starts no further line.
std::vector<StringView> SplitLines(StringView text);
int MeasureLongestLine(StringView text);

// Breaks at spaces where it can. Each line starts with the colour escape that is in force there.
std::vector<String> WrapTextToWidth(StringView text, int cells);

}  // namespace vorq::post
