#pragma once

#include <optional>

#include "base/result.h"
#include "base/text.h"
#include "uefi/abi/ifr.h"

namespace vorq::engine {

// An operand or result of an IFR expression. A string carries its text, so that evaluating a
// condition adds nothing to the HII database.
struct IfrValue {
  EFI_IFR_TYPE type = EFI_IFR_TYPE_OTHER;  // OTHER: no value.
  uint64_t number = 0;                     // Of a string: its id, or kNoString for a computed one.
  std::optional<String> text;              // None for an id that names no text.

  static IfrValue Boolean(bool value) { return {EFI_IFR_TYPE_BOOLEAN, value}; }
  static IfrValue Number(uint64_t value) { return {EFI_IFR_TYPE_NUM_SIZE_64, value}; }
  static IfrValue Text(StringView text) { return {EFI_IFR_TYPE_STRING, kNoString, String(text)}; }
  static IfrValue Undefined() { return {EFI_IFR_TYPE_UNDEFINED}; }

  bool is_number() const { return type <= EFI_IFR_TYPE_NUM_SIZE_64; }
  bool is_boolean() const { return type == EFI_IFR_TYPE_BOOLEAN; }
  bool is_scalar() const { return type <= EFI_IFR_TYPE_DATE; }
  bool is_string() const { return type == EFI_IFR_TYPE_STRING; }
  // As a condition, a value of any type counts by its first byte.
  bool is_true() const { return static_cast<uint8_t>(number) != 0; }
};

}  // namespace vorq::engine
