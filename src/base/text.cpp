#include "base/text.h"

#include <algorithm>

namespace vorq {
namespace {

template <typename View>
std::vector<View> SplitAt(View text, typename View::value_type separator) {
  std::vector<View> pieces;
  for (size_t end = text.find(separator); end != View::npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  pieces.push_back(text);
  return pieces;
}

}  // namespace

String Widen(std::string_view ascii) {
  const ByteView bytes = ElementBytes(ascii);
  return {bytes.begin(), bytes.end()};
}

std::string Narrow(StringView text) { return {text.begin(), text.end()}; }

String Utf16FromBytes(ByteView bytes) {
  String text;
  for (; bytes.size() >= sizeof(char16_t); bytes = bytes.subspan(sizeof(char16_t))) {
    const char16_t unit = *ReadAt<char16_t>(bytes);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::string_view AsciiFromBytes(ByteView bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return text.substr(0, text.find('\0'));
}

StringView FieldText(std::span<const char16_t> field) {
  const StringView text(field.data(), field.size());
  return text.substr(0, text.find(u'\0'));
}

Bytes TerminatedBytes(StringView text) {
  Bytes bytes((text.size() + 1) * sizeof(char16_t));
  CopyBytes(bytes, ElementBytes(text));
  return bytes;
}

void CopyToField(std::span<char16_t> field, StringView text) {
  if (field.empty()) return;
  const size_t length = text.copy(field.data(), field.size() - 1);
  std::fill(field.begin() + static_cast<ptrdiff_t>(length), field.end(), 0);
}

std::vector<StringView> Split(StringView text, char16_t separator) {
  return SplitAt(text, separator);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  return SplitAt(text, separator);
}

void UpperCaseText(std::span<char16_t> text) {
  for (char16_t& unit : text) unit = ToUpper(unit);
}

std::optional<uint64_t> ParseUnsigned(StringView digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : digits) {
    const std::optional<uint8_t> digit = HexDigitValue(c);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

}  // namespace vorq
