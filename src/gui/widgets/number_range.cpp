#include "gui/widgets/number_range.h"

#include <algorithm>

#include "gui/widgets/value_text.h"

namespace vorq::gui {

NumberRange::NumberRange(const NumberDescriptor& descriptor, ValueType type)
    : type_(type),
      format_(descriptor.format),
      minimum_(ReadNumberValue(descriptor.minimum, type)),
      maximum_(ReadNumberValue(descriptor.maximum, type)),
      step_(descriptor.step) {}

String NumberRange::Format(uint64_t number) const {
  return FormatNumberText(number, type_, format_);
}

std::optional<uint64_t> NumberRange::Parse(StringView text) const {
  const std::optional<Value> value = ParseValueText(text, type_, format_);
  const uint64_t* number = value ? std::get_if<uint64_t>(&*value) : nullptr;
  return number != nullptr ? std::optional(*number) : std::nullopt;
}

size_t NumberRange::MaxLength() const {
  return static_cast<size_t>(std::max(
      {1, CountValueDigits(minimum_, format_, type_), CountValueDigits(maximum_, format_, type_)}));
}

std::optional<char16_t> NumberRange::AcceptDigit(char16_t character) const {
  const bool is_digit = format_ == NumberFormat::Hexadecimal ? HexDigitValue(character).has_value()
                                                             : IsDigit(character);
  return is_digit ? std::optional(ToUpper(character)) : std::nullopt;
}

bool NumberRange::IsOrdered(uint64_t low, uint64_t high) const {
  return IsSignedType(type_) ? static_cast<int64_t>(low) <= static_cast<int64_t>(high)
                             : low <= high;
}

bool NumberRange::IsInRange(uint64_t number) const {
  return IsOrdered(minimum_, number) && IsOrdered(number, maximum_);
}

// In two's complement, the unsigned difference of two ordered numbers is their distance.
uint64_t NumberRange::SnapToStep(uint64_t number) const {
  return step_ != 0 ? number - (number - minimum_) % step_ : number;
}

uint64_t NumberRange::StepValue(uint64_t number, bool up) const {
  if (up)
    return IsOrdered(number, maximum_) && maximum_ - number >= step_ ? number + step_ : number;
  return IsOrdered(minimum_, number) && number - minimum_ >= step_ ? number - step_ : number;
}

}  // namespace vorq::gui
