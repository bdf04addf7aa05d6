#include "base/color_escape.h"

namespace vorq {
namespace {

constexpr StringView kSpelledEscapeStart = u"\\x1b[";
constexpr char16_t kEscapeEnd = u'm';
constexpr size_t kLongestParsed = 10;
constexpr size_t kLongestExtracted = 11;

}  // namespace

std::optional<ColorEscape> ParseColorEscape(StringView text) {
  const size_t end = text.substr(0, kLongestParsed).find(kEscapeEnd);
  if (!text.starts_with(kColorEscapeStart) || end == StringView::npos) return std::nullopt;

  ColorEscape escape{.length = end + 1};
  int separators = 0;
  for (const char16_t c : text.substr(0, end).substr(kColorEscapeStart.size())) {
    if (IsDigit(c)) {
      const int so_far = escape.last == ColorEscape::kNoNumber ? 0 : escape.last;
      escape.last = static_cast<uint8_t>(so_far * 10 + (c - u'0'));
    } else if (c == u';' && ++separators <= 2) {
      (separators == 1 ? escape.first : escape.second) =
          std::exchange(escape.last, ColorEscape::kNoNumber);
    }
  }
  return escape;
}

StringView ExtractColorEscape(StringView text) {
  StringView last;
  while (true) {
    const size_t start = text.find(kColorEscapeStart);
    const size_t end = text.find(kEscapeEnd, start);
    if (end == StringView::npos) return last;
    const size_t length = end + 1 - start;
    if (length <= kLongestExtracted) last = text.substr(start, length);
    text.remove_prefix(end + 1);
  }
}

std::optional<StringView> TakeColorEscape(StringView& text) {
  const StringView start =
      text.starts_with(kColorEscapeStart) ? kColorEscapeStart : kSpelledEscapeStart;
  if (!text.starts_with(start)) return std::nullopt;
  const size_t end = text.find(kEscapeEnd);
  if (end == StringView::npos) return std::nullopt;
  const StringView parameters = text.substr(start.size(), end - start.size());
  text.remove_prefix(end + 1);
  return parameters;
}

String StripColorEscapes(StringView text) {
  String plain;
  while (!text.empty()) {
    if (TakeColorEscape(text)) continue;
    plain.push_back(text.front());
    text.remove_prefix(1);
  }
  return plain;
}

}  // namespace vorq
