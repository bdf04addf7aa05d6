#include "engine/languages.h"

#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "strings/common.h"

namespace vorq::engine {
namespace {

constexpr size_t kLongestLanguageCode = 39;

std::string ReadAsciiVariable(const uefi::VariableKey& key) {
  return std::string(AsciiFromBytes(uefi::GetVariableCopy(key).ValueOr({})));
}

std::vector<LanguageEntry> EntriesOf(std::string_view codes) {
  std::vector<LanguageEntry> entries;
  for (const std::string_view code : Split(codes, ';')) {
    if (!code.empty()) entries.push_back({std::string(code), {}, kNoString});
  }
  return entries;
}

bool Suits(std::string_view entry, std::string_view candidate) {
  const size_t dash = candidate.find('-');
  return entry.starts_with(dash == std::string_view::npos ? candidate
                                                          : candidate.substr(0, dash + 1));
}

}  // namespace

void BuildLanguageList() {
  std::vector<LanguageEntry>& languages = HiiContext::Get().languages;
  languages = EntriesOf(ReadAsciiVariable(kPlatformLangCodes));
  if (languages.empty()) languages = EntriesOf(GetPlatformLanguage(true));
  if (languages.empty()) languages = EntriesOf(kFallbackLanguage);

  for (LanguageEntry& language : languages) {
    language.name = GetHiiString(kOwnPackage, strings::kLanguageName, language.code).value_or(u"");
    language.name_id = NewStringAllLanguages(kOwnPackage, language.name);
  }
}

std::span<const LanguageEntry> LanguageList() {
  const HiiContext& hii = HiiContext::Get();
  if (hii.languages.empty()) BuildLanguageList();
  return hii.languages;
}

std::string_view CurrentLanguageCode() {
  const std::string& current = HiiContext::Get().current_language;
  if (current.empty()) SetCurrentLanguageCode(ReadAsciiVariable(kPlatformLang));
  return current.empty() ? kFallbackLanguage : current;
}

void SetCurrentLanguageCode(std::string_view code) {
  HiiContext::Get().current_language = code.substr(0, kLongestLanguageCode);
}

std::string_view GetPlatformLanguage(bool refresh) {
  std::string& cached = HiiContext::Get().platform_language;
  if (refresh || cached.empty()) cached = ReadAsciiVariable(kPlatformLang);
  if (cached.empty()) cached = kFallbackLanguage;
  return cached;
}

std::optional<std::string_view> SelectBestLanguage(
    std::string_view supported, std::initializer_list<std::string_view> candidates) {
  const std::vector<std::string_view> entries = Split(supported, ';');
  for (const std::string_view candidate : candidates) {
    for (const std::string_view entry : entries) {
      if (!candidate.empty() && Suits(entry, candidate)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace vorq::engine
