#include "gui/widgets/value_text.h"

#include <algorithm>
#include <limits>

#include "base/format.h"

namespace vorq::gui {
namespace {

constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;

// Room for "MM/DD/YYYY", "HH:MM:SS" and "HH:MM", each with its terminator.
constexpr size_t kDateCapacity = 11;
constexpr size_t kTimeCapacity = 9;
constexpr size_t kShortTimeCapacity = 6;

// 0 for a type that is no number.
size_t ByteWidth(ValueType type) {
  switch (type) {
    case ValueType::U8:
    case ValueType::I8: return sizeof(uint8_t);
    case ValueType::U16:
    case ValueType::I16: return sizeof(uint16_t);
    case ValueType::U32:
    case ValueType::I32: return sizeof(uint32_t);
    case ValueType::U64:
    case ValueType::I64: return sizeof(uint64_t);
    default: return 0;
  }
}

bool IsEditableText(ValueType type) {
  return type == ValueType::String || type == ValueType::OneOf || type == ValueType::Password;
}

String UnsignedDecimal(uint64_t value) {
  String digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % kDecimal));
    value /= kDecimal;
  } while (value != 0);
  return digits;
}

// Leading white space, a sign, and digits up to the first other character. No digits are 0.
std::optional<uint64_t> ParseDecimal(StringView text, bool is_signed) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
  const bool is_negative = text.starts_with(u'-');
  if (is_negative || text.starts_with(u'+')) text.remove_prefix(1);
  text = text.substr(0, text.find_first_not_of(u"0123456789"));
  const std::optional<uint64_t> magnitude = text.empty() ? 0 : ParseUnsigned(text, kDecimal);

  constexpr uint64_t kSignedMaximum = std::numeric_limits<int64_t>::max();
  const uint64_t highest = is_signed ? kSignedMaximum : std::numeric_limits<uint64_t>::max();
  const uint64_t lowest_magnitude = is_signed ? kSignedMaximum + 1 : 0;
  if (!magnitude || *magnitude > (is_negative ? lowest_magnitude : highest)) return std::nullopt;
  return is_negative ? 0 - *magnitude : *magnitude;
}

std::optional<String> FormatClockValue(const EFI_TIME& time, ValueType type) {
  if (type == ValueType::Date) {
    return EngineSPrintN(kDateCapacity, u"%02d/%02d/%04d", time.Month, time.Day, time.Year);
  }
  if (type != ValueType::Time && type != ValueType::TimeShort) return std::nullopt;
  return FormatTimeText(time, type == ValueType::Time);
}

}  // namespace

bool IsNumberType(ValueType type) { return ByteWidth(type) != 0; }

bool IsSignedType(ValueType type) { return type >= ValueType::I8 && type <= ValueType::I64; }

Value ValueFromBytes(ByteView block, ValueType type) {
  if (IsNumberType(type)) return ReadNumberValue(LoadUnsigned(block), type);
  switch (type) {
    case ValueType::Boolean: return uint64_t{!block.empty() && block.front() != 0};
    case ValueType::OneOf: return LoadUnsigned(block);
    case ValueType::String:
    case ValueType::Password:
    case ValueType::Text:
    case ValueType::LiveValue: return Utf16FromBytes(block);
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::TimeShort: {
      EFI_TIME time{};
      CopyBytes(MutableBytesOf(time), block);
      return time;
    }
    default: return {};
  }
}

uint64_t ReadNumberValue(uint64_t bits, ValueType type) {
  if (!IsNumberType(type)) return bits;
  const ByteView bytes = BytesOf(bits).first(ByteWidth(type));
  return IsSignedType(type) ? static_cast<uint64_t>(LoadSigned(bytes)) : LoadUnsigned(bytes);
}

std::optional<String> FormatValueText(const Value& value, ValueType type, NumberFormat format) {
  if (const auto* number = std::get_if<uint64_t>(&value)) {
    if (type == ValueType::Boolean) return *number != 0 ? u"1" : u"0";
    if (IsNumberType(type)) return FormatNumberText(*number, type, format);
  } else if (const auto* text = std::get_if<String>(&value)) {
    if (IsEditableText(type) || type == ValueType::Text) return *text;
  } else if (const auto* time = std::get_if<EFI_TIME>(&value)) {
    return FormatClockValue(*time, type);
  }
  return std::nullopt;
}

String FormatNumberText(uint64_t bits, ValueType type, NumberFormat format) {
  const uint64_t value = ReadNumberValue(bits, type);
  switch (format) {
    case NumberFormat::SignedDecimal: return FormatDecimal(static_cast<int64_t>(value));
    case NumberFormat::UnsignedDecimal: return UnsignedDecimal(value);
    case NumberFormat::Hexadecimal: return Format(u"%lX", value);
  }
  return {};
}

String FormatTimeText(const EFI_TIME& time, bool with_seconds) {
  return EngineSPrintN(with_seconds ? kTimeCapacity : kShortTimeCapacity, u"%02d:%02d:%02d",
                       time.Hour, time.Minute, time.Second);
}

String FormatDecimal(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  return value < 0 ? u"-" + UnsignedDecimal(0 - bits) : UnsignedDecimal(bits);
}

int CountValueDigits(uint64_t bits, NumberFormat format, ValueType type) {
  if (ReadNumberValue(bits, type) == 0) return 0;
  return static_cast<int>(FormatNumberText(bits, type, format).size());
}

std::optional<Value> ParseValueText(StringView text, ValueType type, NumberFormat format) {
  if (IsEditableText(type)) return String(text);
  if (!IsNumberType(type)) return std::nullopt;
  return format == NumberFormat::Hexadecimal ? ParseHexText(text)
                                             : ParseDecimal(text, IsSignedType(type));
}

std::optional<uint64_t> ParseHexText(StringView text) {
  return text.empty() ? 0 : ParseUnsigned(text, kHexadecimal);
}

}  // namespace vorq::gui
