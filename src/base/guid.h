// The UEFI GUID, and a literal for it: "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

#include "base/fatal.h"

// Byte-aligned, so that it can be read in place from packed records.
struct [[gnu::packed]] EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend constexpr auto operator<=>(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

consteval EFI_GUID operator""_guid(const char* text, size_t length) {
  constexpr size_t kTextLength = 36;
  if (length != kTextLength) vorq::Fatal("a GUID has 36 characters");
  const auto next = [&text](int digits) {
    uint32_t value = 0;
    if (*text == '-') ++text;
    for (; digits > 0; --digits, ++text) {
      const char lower = static_cast<char>(*text | ('a' - 'A'));
      const bool is_letter = lower >= 'a' && lower <= 'f';
      if (!is_letter && (*text < '0' || *text > '9')) vorq::Fatal("a GUID is hexadecimal");
      value = value * 16 + (is_letter ? lower - 'a' + 10 : *text - '0');
    }
    return value;
  };
  EFI_GUID guid = {next(8), static_cast<uint16_t>(next(4)), static_cast<uint16_t>(next(4)), {}};
  for (uint8_t& byte : guid.Data4) byte = static_cast<uint8_t>(next(2));
  return guid;
}
