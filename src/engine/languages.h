// The languages that the platform offers, and the one in use.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "uefi/variable.h"

namespace vorq::engine {

inline constexpr std::string_view kFallbackLanguage = "en-US";
inline constexpr uefi::VariableKey kPlatformLang = {u"PlatformLang"};
inline constexpr uefi::VariableKey kPlatformLangCodes = {u"PlatformLangCodes"};

struct LanguageEntry {
  std::string code;
  String name;       // In the language itself.
  StringId name_id;  // A string of the driver's package that holds the name in every language.
};

// The languages of the platform and the one in use. Owned by the HII context.
class Languages {
 public:
  // From PlatformLangCodes, else PlatformLang, else English alone. Empty codes are left out.
  void BuildLanguageList();
  // Built on first use, and never empty.
  std::span<const LanguageEntry> LanguageList();

  // The language in which texts are shown; PlatformLang until one is set.
  std::string_view CurrentLanguageCode();
  void SetCurrentLanguageCode(std::string_view code);

  // PlatformLang as last read, or "en-US" when it cannot be read.
  std::string_view GetPlatformLanguage(bool refresh = false);

 private:
  std::vector<LanguageEntry> entries_;
  std::string current_;
  std::string platform_;
};

// The first entry of the ";"-separated list that suits the first candidate that any suits: the
// candidate is a prefix of it, or both have the same primary language.
std::optional<std::string_view> SelectBestLanguage(
    std::string_view supported, std::initializer_list<std::string_view> candidates);

}  // namespace vorq::engine
