// The two prefixes with which a form's option text says how it is to be shown. Forms come from
// other drivers, so a prefix that is cut short is plain text, and no length is trusted.
#pragma once

#include <optional>

#include "base/text.h"
#include "gfx/color.h"
#include "gui/widgets/value.h"

namespace vorq::gui {

// "[:C,nn,AARRGGBB,AARRGGBB]text": the length, the text's colour and its background.
struct ColoredOption {
  String text;
  gfx::Color foreground;
  gfx::Color background;
};
std::optional<ColoredOption> ParseOptionTextColors(StringView option);

// "[:S,nn,C,...]text": a style letter ("N" for none), the length and a colour letter ("R" for red).
struct StyledOption {
  String text;
  gfx::Color color;
  bool is_styled;
};
bool IsStyledOptionText(StringView option);
std::optional<StyledOption> ParseOptionTextStyle(StringView option);

// The third of exactly three options, if it has the style prefix, is a status text and no choice.
std::optional<StyledOption> FindHiddenThirdOption(const OptionListDescriptor& list);

}  // namespace vorq::gui
