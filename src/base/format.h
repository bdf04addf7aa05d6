// The UTF-16 formatter.
//
//   %s %S %a   text, UTF-16 or ASCII      %d %i   decimal          %g %G   GUID
//   %c         one character              %x %X   hexadecimal      %r      status name
//   %%         a percent sign             %p      as %lX
//
// Numbers take a width (digits or "*"), padded with zeros after a leading "0", and use their low
// 32 bits unless "l" precedes the conversion. Arguments carry their type, so a format that comes
// from outside can print nothing that it was not given.
#pragma once

#include <array>
#include <span>
#include <type_traits>
#include <variant>

#include "base/guid.h"
#include "base/text.h"

namespace vorq {

class FormatArgument {
 public:
  using Value = std::variant<uint64_t, StringView, std::string_view, EFI_GUID>;

  template <typename Number>
    requires(std::is_integral_v<Number> || std::is_enum_v<Number>)
  FormatArgument(Number number) : value_(static_cast<uint64_t>(number)) {}
  FormatArgument(StringView text) : value_(text) {}
  FormatArgument(const String& text) : value_(StringView(text)) {}
  FormatArgument(const char16_t* text) : value_(StringView(text != nullptr ? text : u"")) {}
  FormatArgument(std::string_view text) : value_(text) {}
  FormatArgument(const std::string& text) : value_(std::string_view(text)) {}
  FormatArgument(const char* text) : value_(std::string_view(text != nullptr ? text : "")) {}
  FormatArgument(const EFI_GUID& guid) : value_(guid) {}

  const Value& Get() const { return value_; }

 private:
  Value value_;
};

inline constexpr size_t kUnlimitedCapacity = 0;

// The capacity counts the NUL, so the text is cut to one unit less.
String EngineVSPrint(size_t capacity, StringView format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
String EngineSPrintN(size_t capacity, StringView format, const Arguments&... arguments) {
  return EngineVSPrint(capacity, format,
                       std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

template <typename... Arguments>
String Format(StringView format, const Arguments&... arguments) {
  return EngineSPrintN(kUnlimitedCapacity, format, arguments...);
}

}  // namespace vorq
