#include "contracts/config_string.h"

#include <algorithm>
#include <array>

#include "base/format.h"

namespace vorq {
namespace {

constexpr size_t kDigitsPerByte = 2;
constexpr size_t kDigitsPerUnit = 4;
constexpr unsigned kBitsPerDigit = 4;
constexpr unsigned kHexadecimal = 16;
constexpr size_t kWidestNumber = sizeof(uint64_t);

constexpr StringView kUpperDigits = u"0123456789ABCDEF";
constexpr StringView kLowerDigits = u"0123456789abcdef";

struct Element {
  StringView name;
  StringView value;
};

Element ParseElement(StringView text) {
  const size_t equals = text.find(u'=');
  if (equals == StringView::npos) return {text, {}};
  return {text.substr(0, equals), text.substr(equals + 1)};
}

StringView LeadingHexDigits(StringView text) {
  const auto* end = std::find_if_not(text.begin(), text.end(), HexDigitValue);
  return {text.begin(), end};
}

void AppendDigits(String& text, uint16_t value, size_t count, StringView digits) {
  while (count-- > 0) text += digits[(value >> (count * kBitsPerDigit)) % kHexadecimal];
}

String UnitsToHexText(StringView units, StringView digits) {
  String text;
  for (const char16_t unit : units) AppendDigits(text, unit, kDigitsPerUnit, digits);
  return text;
}

Result<size_t> ParseHexNumber(StringView digits) {
  const std::optional<uint64_t> number = ParseUnsigned(digits, kHexadecimal);
  if (!number) return EFI_INVALID_PARAMETER;
  return *number;
}

}  // namespace

Bytes HexTextToBufferReversed(StringView text) {
  const StringView digits = LeadingHexDigits(text);
  Bytes bytes((digits.size() + 1) / kDigitsPerByte);
  for (size_t rank = 0; rank < digits.size(); ++rank) {
    const uint8_t digit = HexDigitValue(digits[digits.size() - 1 - rank]).value_or(0);
    bytes[rank / kDigitsPerByte] |= digit << (rank % kDigitsPerByte * kBitsPerDigit);
  }
  return bytes;
}

Bytes HexTextToBuffer(StringView text) {
  const StringView digits = LeadingHexDigits(text);
  Bytes bytes;
  for (size_t start = 0; start < digits.size(); start += kDigitsPerUnit) {
    Append(bytes, HexTextToBufferReversed(digits.substr(start, kDigitsPerUnit)));
  }
  return bytes;
}

String BufferToHexTextReversed(ByteView bytes) {
  String text;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    AppendDigits(text, *byte, kDigitsPerByte, kUpperDigits);
  }
  return text;
}

String ValueToHexText(ByteView value) {
  if (value.size() <= kWidestNumber) return BufferToHexTextReversed(value);
  return UnitsToHexText(Utf16FromBytes(value), kUpperDigits);
}

String NameToHexText(StringView name) { return UnitsToHexText(name, kLowerDigits); }

String BytesToHexTextReversedLower(ByteView bytes) {
  String text;
  for (const uint8_t byte : bytes) AppendDigits(text, byte, kDigitsPerByte, kLowerDigits);
  return text;
}

Result<Bytes> DecodeConfigValue(StringView text, size_t width) {
  Bytes value = HexTextToBufferReversed(text);
  if (value.empty()) return EFI_INVALID_PARAMETER;
  value.resize(width);
  return value;
}

Result<Bytes> DecodeConfigValueSized(StringView text, size_t width) {
  if (width <= kWidestNumber) return DecodeConfigValue(text, width);
  Bytes value = HexTextToBuffer(text);
  const bool is_empty_text = text.empty() || text.starts_with(u'&');
  if (value.empty() && !is_empty_text) return EFI_INVALID_PARAMETER;
  value.resize(width);
  return value;
}

String BuildConfigHeader(const EFI_GUID& guid, StringView name, ByteView device_path) {
  return u"GUID=" + BytesToHexTextReversedLower(BytesOf(guid)) + u"&NAME=" + NameToHexText(name) +
         u"&PATH=" + BytesToHexTextReversedLower(device_path);
}

String AppendOffsetWidth(StringView header, size_t offset, size_t width) {
  String numbers[] = {Format(u"%x", offset), Format(u"%x", width)};
  for (String& number : numbers) {
    std::transform(number.begin(), number.end(), number.begin(), ToLower<char16_t>);
  }
  return String(header) + u"&OFFSET=" + numbers[0] + u"&WIDTH=" + numbers[1];
}

EFI_STATUS ValidateConfigString(StringView response, ConfigStyle style) {
  constexpr std::array<StringView, 5> kKeys = {u"&NAME=", u"&PATH=", u"&OFFSET=", u"&WIDTH=",
                                               u"&VALUE="};
  constexpr size_t kHeaderKeys = 2;
  if (!response.starts_with(u"GUID=")) return EFI_NOT_FOUND;
  size_t position = 0;
  const size_t key_count = style == ConfigStyle::Block ? kKeys.size() : kHeaderKeys;
  for (const StringView key : std::span(kKeys).first(key_count)) {
    position = response.find(key, position);
    if (position == StringView::npos) return EFI_NOT_FOUND;
  }
  return EFI_SUCCESS;
}

StringView ConfigBody(StringView text) {
  const size_t path = text.find(u"&PATH=");
  const size_t end = path == StringView::npos ? path : text.find(u'&', path + 1);
  return end == StringView::npos ? StringView() : text.substr(end + 1);
}

std::optional<StringView> FindConfigValue(StringView text, StringView name) {
  for (const StringView piece : Split(ConfigBody(text), u'&')) {
    if (const Element element = ParseElement(piece); element.name == name) return element.value;
  }
  return std::nullopt;
}

EFI_STATUS ConfigToBlockForVariable(MutableByteView variable, StringView text) {
  EFI_STATUS status = EFI_NOT_FOUND;
  size_t offset = 0;
  std::optional<size_t> width;
  for (const StringView piece : Split(text, u'&')) {
    const auto [name, value] = ParseElement(piece);
    if (name == u"ALTCFG") break;  // Default values follow, not current ones.
    if (name == u"OFFSET") offset = TRY(ParseHexNumber(value));
    if (name == u"WIDTH") width = TRY(ParseHexNumber(value));
    if (name != u"VALUE") continue;

    const size_t size = width.value_or((value.size() + 1) / kDigitsPerByte);
    const Result<MutableByteView> block = Slice(variable, offset, size);
    if (!block) return EFI_INVALID_PARAMETER;
    CopyBytes(*block, TRY(DecodeConfigValue(value, size)));
    status = EFI_SUCCESS;
  }
  return status;
}

String StripConfigValues(StringView text) {
  String request(text);
  for (size_t start = 0; (start = request.find(u"&VALUE=", start)) != String::npos;) {
    const size_t end = std::min(request.find(u'&', start + 1), request.size());
    request.erase(start, end - start);
  }
  return request;
}

}  // namespace vorq
