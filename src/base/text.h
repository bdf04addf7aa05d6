// Text is UTF-16 wherever it is shown or stored, and ASCII in language codes, packets and traces.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace vorq {

using String = std::u16string;
using StringView = std::u16string_view;

// Names a text in an HII string package.
using StringId = uint16_t;
inline constexpr StringId kNoString = 0xFFFF;

// One unit for each byte, and the low byte of each unit.
String Widen(std::string_view ascii);
std::string Narrow(StringView text);

// The text up to the first NUL, or all of it when there is none.
String Utf16FromBytes(ByteView bytes);
std::string_view AsciiFromBytes(ByteView bytes);
StringView FieldText(std::span<const char16_t> field);

// For a text that another driver passes, and may leave null.
constexpr StringView TextOrEmpty(const char16_t* text) { return text ? text : StringView(); }

// The text with its NUL, as a variable stores it.
Bytes TerminatedBytes(StringView text);

// Fills a fixed field with as much of the text as leaves room for a NUL, and zeroes the rest.
void CopyToField(std::span<char16_t> field, StringView text);

// The pieces between the separators, empty ones included.
std::vector<StringView> Split(StringView text, char16_t separator);
std::vector<std::string_view> Split(std::string_view text, char separator);

constexpr StringView TrimTrailingBlanks(StringView text) {
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}

constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char32_t c) { return IsUpper(c) || IsLower(c); }

// These change a-z and A-Z only.
template <typename Char>
constexpr Char ToUpper(Char c) {
  return IsLower(c) ? static_cast<Char>(c - 'a' + 'A') : c;
}
template <typename Char>
constexpr Char ToLower(Char c) {
  return IsUpper(c) ? static_cast<Char>(c - 'A' + 'a') : c;
}
void UpperCaseText(std::span<char16_t> text);

constexpr std::optional<uint8_t> HexDigitValue(char32_t c) {
  if (IsDigit(c)) return c - '0';
  if (const char32_t lower = ToLower(c); lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

// The number that the whole text spells; nothing for an empty text, another character or overflow.
std::optional<uint64_t> ParseUnsigned(StringView digits, unsigned base = 10);

}  // namespace vorq
