#include "base/format.h"

#include <algorithm>

namespace vorq {
namespace {

// Wider than any screen. It keeps a wild width from using up the memory.
constexpr int32_t kWidestField = 4096;

struct Conversion {
  char16_t pad = u' ';
  int32_t width = 0;
  bool is_long = false;
};

String NumberToReversedDigits(uint64_t magnitude, unsigned base) {
  String digits;
  do {
    digits.push_back(u"0123456789abcdef"[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return digits;
}

String Padded(String reversed, const Conversion& conversion) {
  if (conversion.width > std::ssize(reversed)) reversed.resize(conversion.width, conversion.pad);
  return {reversed.rbegin(), reversed.rend()};
}

String DecimalText(uint64_t bits, const Conversion& conversion) {
  if (!conversion.is_long) bits = static_cast<uint64_t>(static_cast<int32_t>(bits));
  const bool negative = static_cast<int64_t>(bits) < 0;
  String digits = NumberToReversedDigits(negative ? 0 - bits : bits, 10);
  if (negative) digits.push_back(u'-');
  return Padded(std::move(digits), conversion);
}

String HexText(uint64_t bits, const Conversion& conversion) {
  return Padded(NumberToReversedDigits(conversion.is_long ? bits : bits & UINT32_MAX, 16),
                conversion);
}

String GuidText(const EFI_GUID& guid) {
  const uint8_t* tail = guid.Data4;
  return Format(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

String StatusText(EFI_STATUS status) {
  const std::string_view name = GetStatusName(status);
  return name.empty() ? Format(u"Status Code(%X)", status) : Widen(name);
}

String UpperCased(String text) {
  UpperCaseText(text);
  return text;
}

class Formatter {
 public:
  Formatter(StringView format, std::span<const FormatArgument> arguments)
      : format_(format), arguments_(arguments) {}

  String Run() {
    String text;
    while (!format_.empty()) {
      if (!Accept(u'%')) {
        text.push_back(Take());
      } else if (Accept(u'%')) {
        text.push_back(u'%');
      } else {
        text += Convert(ParseConversion());
      }
    }
    return text;
  }

 private:
  char16_t Take() {
    const char16_t unit = format_.front();
    format_.remove_prefix(1);
    return unit;
  }

  bool Accept(char16_t unit) {
    if (!format_.starts_with(unit)) return false;
    Take();
    return true;
  }

  // A negative width pads nothing.
  int32_t ParseFieldWidth() {
    while (Accept(u' ') || Accept(u'\t')) {
    }
    const bool negative = !Accept(u'+') && Accept(u'-');
    int32_t width = 0;
    while (!format_.empty() && IsDigit(format_.front())) {
      width = std::min(width * 10 + (Take() - u'0'), kWidestField);
    }
    return negative ? 0 : width;
  }

  Conversion ParseConversion() {
    Conversion conversion;
    if (Accept(u'0')) conversion.pad = u'0';
    conversion.width = Accept(u'*') ? std::min(static_cast<int32_t>(Next<uint64_t>()), kWidestField)
                                    : ParseFieldWidth();
    conversion.is_long = Accept(u'l');
    return conversion;
  }

  // An unknown conversion character is left in the format, and so is copied as text.
  String Convert(Conversion conversion) {
    if (Accept(u'd') || Accept(u'i')) return DecimalText(Next<uint64_t>(), conversion);
    if (Accept(u'x')) return HexText(Next<uint64_t>(), conversion);
    if (format_.starts_with(u'p')) conversion.is_long = true;
    if (Accept(u'X') || Accept(u'p')) return UpperCased(HexText(Next<uint64_t>(), conversion));
    if (conversion.is_long) return {};
    if (Accept(u's') || Accept(u'S') || Accept(u'a')) return NextText();
    if (Accept(u'c')) return {static_cast<char16_t>(Next<uint64_t>())};
    if (Accept(u'g')) return GuidText(Next<EFI_GUID>());
    if (Accept(u'G')) return UpperCased(GuidText(Next<EFI_GUID>()));
    if (Accept(u'r')) return StatusText(static_cast<EFI_STATUS>(Next<uint64_t>()));
    return {};
  }

  const FormatArgument::Value* NextValue() {
    return next_ < arguments_.size() ? &arguments_[next_++].Get() : nullptr;
  }

  // A missing argument, or one of another type, reads as zero.
  template <typename T>
  T Next() {
    const T* value = std::get_if<T>(NextValue());
    return value != nullptr ? *value : T{};
  }

  String NextText() {
    const FormatArgument::Value* value = NextValue();
    if (const auto* wide = std::get_if<StringView>(value)) return String(*wide);
    if (const auto* ascii = std::get_if<std::string_view>(value)) return Widen(*ascii);
    return {};
  }

  StringView format_;
  std::span<const FormatArgument> arguments_;
  size_t next_ = 0;
};

}  // namespace

String EngineVSPrint(size_t capacity, StringView format,
                     std::span<const FormatArgument> arguments) {
  String text = Formatter(format, arguments).Run();
  if (capacity != kUnlimitedCapacity && text.size() >= capacity) text.resize(capacity - 1);
  return text;
}

}  // namespace vorq
