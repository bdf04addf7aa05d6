#include "engine/expression/operators.h"

#include <limits>

#include "base/format.h"
#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

constexpr uint64_t kAllOnes = ~uint64_t{0};
constexpr uint64_t kBrowserVersion = 0x231;
constexpr uint64_t kValueBits = std::numeric_limits<uint64_t>::digits;
constexpr unsigned kHexadecimal = 16;
// A few DUP and CATENATE opcodes would otherwise exhaust the memory.
constexpr size_t kLongestText = 4096;

enum NumberFormat : uint8_t { kUnsignedDecimal, kSignedDecimal, kLowerCaseHex, kUpperCaseHex };
enum FindFlags : uint8_t { kCaseSensitive, kCaseInsensitive };
enum SpanFlags : uint8_t { kFirstMatching, kFirstNonMatching };

Result<uint64_t> NumberOf(const IfrValue& value) {
  if (!value.is_number()) return EFI_UNSUPPORTED;
  return value.number;
}

String UpperCased(StringView text) {
  String upper(text);
  UpperCaseText(upper);
  return upper;
}

bool StopsSpan(char16_t c, StringView ranges, uint8_t flags) {
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    const bool inside = c >= ranges[i] && c <= ranges[i + 1];
    if (inside == (flags == kFirstMatching)) return true;
  }
  return false;
}

}  // namespace

std::optional<IfrValue> EvalConstant(Opcode opcode) {
  if (const std::optional<EFI_IFR_TYPE> type = GetIfrConstantType(opcode)) {
    return IfrValue{*type, opcode.Number(sizeof(EFI_IFR_OP_HEADER), GetIfrTypeWidth(*type))};
  }
  switch (opcode.op()) {
    case EFI_IFR_TRUE_OP: return IfrValue::Boolean(true);
    case EFI_IFR_FALSE_OP: return IfrValue::Boolean(false);
    case EFI_IFR_ZERO_OP: return IfrValue{EFI_IFR_TYPE_NUM_SIZE_8, 0};
    case EFI_IFR_ONE_OP: return IfrValue{EFI_IFR_TYPE_NUM_SIZE_8, 1};
    case EFI_IFR_ONES_OP: return IfrValue::Number(kAllOnes);
    case EFI_IFR_VERSION_OP: return IfrValue{EFI_IFR_TYPE_NUM_SIZE_16, kBrowserVersion};
    case EFI_IFR_UNDEFINED_OP: return IfrValue{};
    default: return std::nullopt;
  }
}

Result<int> CompareIfrValues(const IfrValue& left, const IfrValue& right) {
  if (left.is_scalar() && right.is_scalar()) {
    const auto difference = static_cast<int64_t>(left.number - right.number);
    return (difference > 0) - (difference < 0);
  }
  if (!left.is_string() || !right.is_string() || left.number == 0 || right.number == 0) {
    return EFI_INVALID_PARAMETER;
  }
  if (left.number == right.number && left.number != kNoString) return 0;
  if (!left.text || !right.text) return EFI_INVALID_PARAMETER;
  return left.text->compare(*right.text);
}

bool IsComparison(EFI_IFR_OP op) { return op >= EFI_IFR_EQUAL_OP && op <= EFI_IFR_LESS_EQUAL_OP; }

Result<bool> EvalComparison(EFI_IFR_OP op, const IfrValue& left, const IfrValue& right) {
  if (!right.is_number() && !right.is_boolean() && !right.is_string()) return EFI_INVALID_PARAMETER;
  const int order = TRY(CompareIfrValues(left, right));
  switch (op) {
    case EFI_IFR_EQUAL_OP: return order == 0;
    case EFI_IFR_NOT_EQUAL_OP: return order != 0;
    case EFI_IFR_GREATER_THAN_OP: return order > 0;
    case EFI_IFR_GREATER_EQUAL_OP: return order >= 0;
    case EFI_IFR_LESS_THAN_OP: return order < 0;
    default: return order <= 0;
  }
}

bool IsArithmetic(EFI_IFR_OP op) {
  return op >= EFI_IFR_BITWISE_AND_OP && op <= EFI_IFR_MODULO_OP && op != EFI_IFR_BITWISE_NOT_OP;
}

Result<IfrValue> EvalArithmetic(EFI_IFR_OP op, const IfrValue& left, const IfrValue& right) {
  if (!left.is_scalar() || !right.is_scalar()) return EFI_INVALID_PARAMETER;
  const uint64_t a = left.number;
  const uint64_t b = right.number;
  const auto factor = static_cast<uint32_t>(b);  // Factors and divisors have 32 bits.
  switch (op) {
    case EFI_IFR_BITWISE_AND_OP: return IfrValue::Number(a & b);
    case EFI_IFR_BITWISE_OR_OP: return IfrValue::Number(a | b);
    case EFI_IFR_SHIFT_LEFT_OP: return IfrValue::Number(a << (b % kValueBits));
    case EFI_IFR_SHIFT_RIGHT_OP: return IfrValue::Number(a >> (b % kValueBits));
    case EFI_IFR_ADD_OP: return IfrValue::Number(a + b);
    case EFI_IFR_SUBTRACT_OP: return IfrValue::Number(a - b);
    case EFI_IFR_MULTIPLY_OP: return IfrValue::Number(a * factor);
    default:
      if (factor == 0) return EFI_INVALID_PARAMETER;
      return IfrValue::Number(op == EFI_IFR_DIVIDE_OP ? a / factor : a % factor);
  }
}

Result<IfrValue> EvalToBoolean(const IfrValue& value) {
  if (value.is_scalar()) return IfrValue::Boolean(value.number != 0);
  if (!value.is_string()) return value;
  if (!value.text) return EFI_INVALID_PARAMETER;
  if (value.text != u"true" && value.text != u"false") return IfrValue{};
  return IfrValue::Boolean(value.text == u"true");
}

Result<IfrValue> EvalToUint(const IfrValue& value) {
  if (value.is_scalar()) return IfrValue::Number(value.number);
  constexpr StringView kPrefix = u"0X";
  const String text = UpperCased(TRY(TextOf(value)));
  const size_t prefix = text.find(kPrefix);
  if (prefix == String::npos) return IfrValue::Number(0);
  const StringView rest = StringView(text).substr(prefix + kPrefix.size());
  const StringView digits = rest.substr(0, rest.find_first_not_of(u"0123456789ABCDEF"));
  return IfrValue::Number(ParseUnsigned(digits, kHexadecimal).value_or(0));
}

Result<IfrValue> EvalToString(const IfrValue& value, uint8_t format) {
  if (value.is_string()) return value;
  if (value.is_boolean()) return IfrValue::Text(value.is_true() ? u"True" : u"False");
  const uint64_t number = TRY(NumberOf(value));
  switch (format) {
    case kUnsignedDecimal:
    case kSignedDecimal: return IfrValue::Text(Format(u"%ld", number));
    case kLowerCaseHex: return IfrValue::Text(Format(u"%lx", number));
    case kUpperCaseHex: return IfrValue::Text(Format(u"%lX", number));
    default: return EFI_UNSUPPORTED;
  }
}

Result<StringView> TextOf(const IfrValue& value) {
  if (!value.is_string()) return EFI_UNSUPPORTED;
  if (!value.text) return EFI_NOT_FOUND;
  return StringView(*value.text);
}

Result<IfrValue> EvalLength(const IfrValue& text) {
  if (!text.text) return EFI_INVALID_PARAMETER;
  return IfrValue::Number(text.text->size());
}

Result<IfrValue> EvalCatenate(const IfrValue& head, const IfrValue& tail) {
  String joined(TRY(TextOf(head)));
  joined += TRY(TextOf(tail));
  if (joined.size() > kLongestText) return EFI_OUT_OF_RESOURCES;
  return IfrValue::Text(joined);
}

Result<IfrValue> EvalMid(const IfrValue& text, const IfrValue& index, const IfrValue& length) {
  const uint64_t count = TRY(NumberOf(length));
  const uint64_t start = TRY(NumberOf(index));
  const StringView whole = TRY(TextOf(text));
  return IfrValue::Text(start < whole.size() ? whole.substr(start, count) : StringView());
}

Result<IfrValue> EvalFind(const IfrValue& text, const IfrValue& wanted, const IfrValue& index,
                          uint8_t flags) {
  if (flags > kCaseInsensitive) return EFI_UNSUPPORTED;
  const uint64_t start = TRY(NumberOf(index));
  const StringView needle = TRY(TextOf(wanted));
  const StringView whole = TRY(TextOf(text));
  if (start >= whole.size()) return IfrValue::Number(kAllOnes);
  static_assert(String::npos == kAllOnes);
  return IfrValue::Number(flags == kCaseSensitive
                              ? whole.find(needle, start)
                              : UpperCased(whole).find(UpperCased(needle), start));
}

Result<IfrValue> EvalToken(const IfrValue& text, const IfrValue& delimiter,
                           const IfrValue& number) {
  uint64_t to_skip = TRY(NumberOf(number));
  const StringView separator = TRY(TextOf(delimiter));
  StringView rest = TRY(TextOf(text));
  for (; to_skip > 0 && !separator.empty(); --to_skip) {
    const size_t found = rest.find(separator);
    if (found == StringView::npos) return IfrValue::Text({});
    rest.remove_prefix(found + separator.size());
  }
  return IfrValue::Text(rest.substr(0, rest.find(separator)));
}

Result<IfrValue> EvalSpan(const IfrValue& text, const IfrValue& ranges, const IfrValue& index,
                          uint8_t flags) {
  uint64_t position = TRY(NumberOf(index));
  const StringView pairs = TRY(TextOf(ranges));
  const StringView whole = TRY(TextOf(text));
  if (flags > kFirstNonMatching || position >= whole.size()) return EFI_UNSUPPORTED;
  while (position < whole.size() && !StopsSpan(whole[position], pairs, flags)) ++position;
  return IfrValue::Number(position);
}

}  // namespace vorq::engine
