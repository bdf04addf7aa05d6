#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gui/widgets/value.h"

namespace vorq::gui {

// The numbers that a descriptor allows. They are handled in 64 bits whatever the type's width, so
// that one which is too large for the type is out of range and does not wrap into it.
class NumberRange {
 public:
  NumberRange(const NumberDescriptor& descriptor, ValueType type);

  String Format(uint64_t number) const;
  // Nothing for a text that is no 64-bit number.
  std::optional<uint64_t> Parse(StringView text) const;
  // Of the longer bound's text.
  size_t MaxLength() const;
  // The digit as it is stored; nothing for another character.
  std::optional<char16_t> AcceptDigit(char16_t character) const;

  bool IsInRange(uint64_t number) const;
  // Down to a whole number of steps above the minimum. The number must be in range.
  uint64_t SnapToStep(uint64_t number) const;
  // One step on, if there is room for it.
  uint64_t StepValue(uint64_t number, bool up) const;

 private:
  bool IsOrdered(uint64_t low, uint64_t high) const;

  ValueType type_;
  NumberFormat format_;
  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
};

}  // namespace vorq::gui
