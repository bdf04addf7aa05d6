#include "gui/widgets/option_text.h"

namespace vorq::gui {
namespace {

// Positions in an option text.
constexpr size_t kLengthAt = 4;
constexpr size_t kForegroundAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColoredTextAt = 25;
constexpr size_t kStyleLetterAt = 2;
constexpr size_t kColorLetterAt = 7;
constexpr size_t kStyledTextAt = 13;

constexpr size_t kLengthDigits = 2;
constexpr size_t kColorDigits = 8;
constexpr int kBitsPerDigit = 4;
constexpr gfx::Color kStatusRed = 0xFFFF0037;
constexpr size_t kOptionsWithStatus = 3;

// Only 0-9 and A-F are digits; any other character counts as 0.
uint32_t ReadHex(StringView digits) {
  uint32_t value = 0;
  for (const char16_t digit : digits) {
    value = value << kBitsPerDigit | (IsLower(digit) ? 0 : HexDigitValue(digit).value_or(0));
  }
  return value;
}

String VisibleText(StringView option, size_t start) {
  return String(option.substr(start, ReadHex(option.substr(kLengthAt, kLengthDigits))));
}

}  // namespace

std::optional<ColoredOption> ParseOptionTextColors(StringView option) {
  if (!option.starts_with(u"[:C") || option.size() < kColoredTextAt) return std::nullopt;
  return ColoredOption{.text = VisibleText(option, kColoredTextAt),
                       .foreground = ReadHex(option.substr(kForegroundAt, kColorDigits)),
                       .background = ReadHex(option.substr(kBackgroundAt, kColorDigits))};
}

bool IsStyledOptionText(StringView option) {
  return option.starts_with(u"[:") && option.size() >= kStyledTextAt &&
         option[kStyledTextAt - 1] == u']';
}

std::optional<StyledOption> ParseOptionTextStyle(StringView option) {
  if (!IsStyledOptionText(option)) return std::nullopt;
  return StyledOption{.text = VisibleText(option, kStyledTextAt),
                      .color = option[kColorLetterAt] == u'R' ? kStatusRed : gfx::kWhite,
                      .is_styled = option[kStyleLetterAt] != u'N'};
}

std::optional<StyledOption> FindHiddenThirdOption(const OptionListDescriptor& list) {
  if (list.options.size() != kOptionsWithStatus) return std::nullopt;
  return ParseOptionTextStyle(list.options.back());
}

}  // namespace vorq::gui
