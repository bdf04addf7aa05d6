#include "engine/languages.h"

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

void Languages::BuildLanguageList() {
  entries_ = EntriesOf(ReadAsciiVariable(kPlatformLangCodes));
  if (entries_.empty()) entries_ = EntriesOf(GetPlatformLanguage(true));
  if (entries_.empty()) entries_ = EntriesOf(kFallbackLanguage);

  for (LanguageEntry& language : entries_) {
    language.name = GetHiiString(kOwnPackage, strings::kLanguageName, language.code).value_or(u"");
    language.name_id = NewStringAllLanguages(kOwnPackage, language.name);
  }
}

std::span<const LanguageEntry> Languages::LanguageList() {
  if (entries_.empty()) BuildLanguageList();
  return entries_;
}

std::string_view Languages::CurrentLanguageCode() {
  if (current_.empty()) SetCurrentLanguageCode(ReadAsciiVariable(kPlatformLang));
  return current_.empty() ? kFallbackLanguage : current_;
}

void Languages::SetCurrentLanguageCode(std::string_view code) {
  current_ = code.substr(0, kLongestLanguageCode);
}

std::string_view Languages::GetPlatformLanguage(bool refresh) {
  if (refresh || platform_.empty()) platform_ = ReadAsciiVariable(kPlatformLang);
  if (platform_.empty()) platform_ = kFallbackLanguage;
  return platform_;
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
