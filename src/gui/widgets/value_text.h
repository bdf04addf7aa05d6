// Conversions between stored bytes, values and the text that widgets show.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "base/text.h"
#include "gui/widgets/value.h"

namespace vorq::gui {

bool IsNumberType(ValueType type);
bool IsSignedType(ValueType type);

// The value in a block as the engine stores it. Nothing outside the block is read: a string needs
// no terminator, and missing bytes count as zero. A one-of block holds the option's index.
Value ValueFromBytes(ByteView block, ValueType type);

// The bytes of `bits` that belong to the type, widened to 64 bits according to its sign.
uint64_t ReadNumberValue(uint64_t bits, ValueType type);

// Nothing when the value is not of a kind that the type describes, or the type is not shown here.
std::optional<String> FormatValueText(const Value& value, ValueType type,
                                      NumberFormat format = NumberFormat::SignedDecimal);
String FormatNumberText(uint64_t bits, ValueType type, NumberFormat format);
String FormatTimeText(const EFI_TIME& time, bool with_seconds);
String FormatDecimal(int64_t value);
// The minus sign counts; the value 0 has no digits.
int CountValueDigits(uint64_t bits, NumberFormat format, ValueType type);

// A number or a text, by type. A number is not cut to the type's width, so that the caller can
// check its range. Nothing for a bad hexadecimal digit, for a number that does not fit 64 bits of
// the type's signedness, and for types whose widgets build their values themselves.
std::optional<Value> ParseValueText(StringView text, ValueType type, NumberFormat format);
// An empty text is 0.
std::optional<uint64_t> ParseHexText(StringView text);

}  // namespace vorq::gui
