// Reading and writing the texts of HII string packages.
#pragma once

#include <optional>
#include <string>

#include "base/format.h"
#include "base/text.h"

using EFI_HII_HANDLE = void*;

namespace vorq::engine {

// Stands for the driver's own package wherever a handle is taken.
inline void* const kOwnPackage = reinterpret_cast<void*>(UINTPTR_MAX);

// The text in the given language, or without one in the current language. Where the package lacks
// it, the platform's language, English and the package's other languages are tried.
std::optional<String> GetHiiString(EFI_HII_HANDLE handle, StringId id,
                                   std::string_view language = {});
// One of the driver's own strings; empty when there is none.
String GetOwnString(StringId id);

// The steps of that look-up. GetHiiStringWithRetry is the platform language's text.
Result<String> GetStringInLanguage(EFI_HII_HANDLE handle, StringId id, std::string_view language);
Result<String> GetStringPlatformLanguage(EFI_HII_HANDLE handle, StringId id);
Result<String> GetHiiStringWithRetry(EFI_HII_HANDLE handle, StringId id);
Result<String> GetStringAnyLanguage(std::string_view languages, EFI_HII_HANDLE handle, StringId id);

// The package's language codes, separated by ";".
Result<std::string> GetPackageLanguages(EFI_HII_HANDLE handle);

// These answer the string's id, or kNoString. HII never frees an id, so reuse one where you can.
inline constexpr StringId kNewString = 0;
StringId SetHiiStringInLanguage(EFI_HII_HANDLE handle, StringId id, std::string_view language,
                                StringView text);
// For every language of the platform's list.
StringId NewStringAllLanguages(EFI_HII_HANDLE handle, StringView text);
StringId SetStringAllLanguages(EFI_HII_HANDLE handle, StringId id, StringView text);
// Leaves the text as it is: widgets may still show it.
inline void ReleaseStringAllLanguages(EFI_HII_HANDLE /*handle*/, StringId /*id*/) {}

// For every language of the package itself; stops at the first failure.
EFI_STATUS SetStringPackageLanguages(EFI_HII_HANDLE handle, StringId id, StringView text);

template <typename... Arguments>
EFI_STATUS SetHiiStringPrintf(EFI_HII_HANDLE handle, StringId id, StringView format,
                              const Arguments&... arguments) {
  constexpr size_t kCapacity = 1024;
  return SetStringPackageLanguages(handle, id, EngineSPrintN(kCapacity, format, arguments...));
}

}  // namespace vorq::engine
