#include "post/screen/text_layout.h"

#include <algorithm>

#include "base/color_escape.h"
#include "engine/hii_font.h"

namespace vorq::post {
namespace {

// Consoles take these to switch between narrow and wide glyphs.
constexpr char16_t kNarrowMarker = 0xFFF0;
constexpr char16_t kWideMarker = 0xFFF1;
constexpr StringView kEllipsis = u"...";
constexpr StringView kLineEnds = u"\r\n";

int CellsOf(char16_t character) { return IsWideCharacter(character) ? 2 : 1; }

// Takes the next line off a paragraph. At least one character goes, however narrow the line.
StringView TakeLine(StringView& paragraph, int cells) {
  const size_t fitting = std::max<size_t>(CountCharsFittingWidth(paragraph, cells), 1);
  StringView line = paragraph.substr(0, fitting);
  size_t taken = line.size();
  const size_t space = line.rfind(u' ');
  if (taken < paragraph.size() && space != StringView::npos && space > 0) {
    line = line.substr(0, space);
    taken = space + 1;
  }
  paragraph.remove_prefix(taken);
  return line;
}

}  // namespace

size_t ControlSequenceLength(StringView text) {
  if (text.starts_with(kNarrowMarker) || text.starts_with(kWideMarker)) return 1;
  const auto escape = ParseColorEscape(text);
  return escape ? escape->length : 0;
}

bool IsWideCharacter(char16_t character) {
  return engine::GetStringPixelWidth({&character, 1}) == 2 * engine::kWidthUnitsPerCell;
}

int WidthInCells(StringView text) {
  int cells = 0;
  while (!text.empty()) {
    const size_t control = ControlSequenceLength(text);
    if (control == 0) cells += CellsOf(text.front());
    text.remove_prefix(std::max<size_t>(control, 1));
  }
  return cells;
}

size_t CountCharsFittingWidth(StringView text, int cells) {
  size_t count = 0;
  while (count < text.size()) {
    const size_t control = ControlSequenceLength(text.substr(count));
    if (control == 0) cells -= CellsOf(text[count]);
    if (cells < 0) break;
    count += std::max<size_t>(control, 1);
  }
  return count;
}

StringView CutToCells(StringView text, int cells) {
  return text.substr(0, CountCharsFittingWidth(text, cells));
}

String Ellipsize(StringView text, int cells) {
  if (WidthInCells(text) <= cells) return String(text);
  return String(CutToCells(text, cells - static_cast<int>(kEllipsis.size()))).append(kEllipsis);
}

std::vector<StringView> SplitLines(StringView text) {
  std::vector<StringView> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(kLineEnds)));
    text.remove_prefix(lines.back().size());
    if (!text.empty()) text.remove_prefix(text.starts_with(kLineEnds) ? kLineEnds.size() : 1);
  }
  return lines;
}

int MeasureLongestLine(StringView text) {
  int longest = 0;
  for (const StringView line : SplitLines(text)) longest = std::max(longest, WidthInCells(line));
  return longest;
}

std::vector<String> WrapTextToWidth(StringView text, int cells) {
  std::vector<String> lines;
  StringView carried_escape;
  for (StringView paragraph : SplitLines(text)) {
    do {
      const StringView line = TakeLine(paragraph, cells);
      lines.push_back(String(ParseColorEscape(line) ? StringView() : carried_escape).append(line));
      if (const StringView last = ExtractColorEscape(line); !last.empty()) carried_escape = last;
    } while (!paragraph.empty());
  }
  return lines;
}

}  // namespace vorq::post
