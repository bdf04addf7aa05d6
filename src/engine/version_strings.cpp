#include "engine/version_strings.h"

#include "base/build_settings.h"
#include "contracts/version_provider.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "strings/common.h"
#include "uefi/protocol.h"

namespace vorq::engine {
namespace {

constexpr int kBuiltInMajor = 1;
constexpr int kBuiltInMinor = 0;
constexpr int kBuiltInBuild = 1;

struct VersionRecord {
  char major[1];
  char after_major;
  char minor[2];
  char after_minor;
  char build[4];
  char after_build;
  char year[4];
};

// Each digit becomes a nibble, so that "%x" prints the same digits.
uint32_t AsNibbles(std::span<const char> digits) {
  uint32_t value = 0;
  for (const char digit : digits) value = value << 4 | HexDigitValue(digit).value_or(0);
  return value;
}

String CompleteVersionLine(StringView format) {
  return FormatFirmwareVersionString(format).ValueOr(
      Format(format, kBuiltInMajor, kBuiltInMinor, kBuiltInBuild, AsNibbles(settings::kBuildYear)));
}

String CompleteTitleLine(StringView format) {
  return Format(format, AsNibbles(settings::kBuildYear));
}

// Ends at the first language in which the string cannot be read.
void RewriteInEveryLanguage(Languages& languages, StringId id,
                            String (*complete)(StringView format)) {
  for (const LanguageEntry& language : languages.LanguageList()) {
    const std::optional<String> format = GetHiiString(kOwnPackage, id, language.code);
    if (!format) return;
    const String line = complete(*format);
    if (line != *format) SetHiiStringInLanguage(kOwnPackage, id, language.code, line);
  }
}

}  // namespace

Result<String> FormatFirmwareVersionString(StringView format) {
  auto* provider = TRY(uefi::LocateProtocol<VersionProviderProtocol>());
  const uint8_t* data = nullptr;
  size_t size = 0;
  TRY(provider->GetRecord(VersionProviderProtocol::kVersionRecord, &data, &size));
  const auto version = TRY(ReadAt<VersionRecord>({data, size}));
  return Format(format, AsNibbles(version.major), AsNibbles(version.minor),
                AsNibbles(version.build), AsNibbles(version.year));
}

void UpdateVersionStringAllLanguages(Languages& languages) {
  RewriteInEveryLanguage(languages, strings::kVersionLine, CompleteVersionLine);
}

void PatchBuildYearStrings(Languages& languages) {
  UpdateVersionStringAllLanguages(languages);
  RewriteInEveryLanguage(languages, strings::kTitleLine, CompleteTitleLine);
}

}  // namespace vorq::engine
