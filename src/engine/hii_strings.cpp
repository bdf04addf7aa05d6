#include "engine/hii_strings.h"

#include "base/scope.h"
#include "engine/hii_context.h"
#include "uefi/sized_query.h"

namespace vorq::engine {
namespace {

EFI_HII_HANDLE Resolve(const HiiContext& hii, EFI_HII_HANDLE handle) {
  return handle == kOwnPackage ? hii.own_handle : handle;
}

// Texts are read all over the driver, by callers that are handed no owner of the HII context, so
// the functions of this file find it here, their one look-up.
HiiContext& Context() { return HiiContext::Get(); }

// The context, once it has its string service.
Result<HiiContext*> StringService() {
  HiiContext& hii = Context();
  if (hii.strings == nullptr) hii.LocateProtocols();
  if (hii.strings == nullptr) return EFI_NOT_FOUND;
  return &hii;
}

// The firmware scans the package at every call, so most texts are read with one.
Result<String> ReadString(EFI_HII_HANDLE handle, StringId id, std::string_view language) {
  constexpr size_t kUsualLength = 64;
  const HiiContext& hii = *TRY(StringService());
  EFI_HII_STRING_PROTOCOL* service = hii.strings;
  const std::string code(language);
  String text(kUsualLength, u'\0');
  size_t size = ElementBytes(text).size();
  const auto read = [&] {
    return service->GetString(service, code.c_str(), Resolve(hii, handle), id, text.data(), &size,
                              nullptr);
  };
  EFI_STATUS status = read();
  if (status == EFI_BUFFER_TOO_SMALL) {
    text.resize(size / sizeof(char16_t) + 1);
    status = read();
  }
  TRY(status);
  text.resize(FieldText(text).size());
  return text;
}

// RFC 4646: the first entry that starts with the code, which is cut back subtag by subtag.
std::optional<std::string_view> LookUpLanguage(std::string_view supported, std::string_view code) {
  const std::vector<std::string_view> entries = Split(supported, ';');
  while (!code.empty()) {
    for (const std::string_view entry : entries) {
      if (entry.starts_with(code)) return entry;
    }
    const size_t dash = code.rfind('-');
    code = code.substr(0, dash == std::string_view::npos ? 0 : dash);
  }
  return std::nullopt;
}

Result<StringId> WriteString(EFI_HII_HANDLE handle, StringId id, std::string_view language,
                             StringView text) {
  const HiiContext& hii = *TRY(StringService());
  EFI_HII_STRING_PROTOCOL* service = hii.strings;
  const std::string code(language);
  String terminated(text);
  // Typed passwords travel to their form owner as strings.
  const ScopeExit wipe([&] { Wipe(MutableElementBytes(terminated)); });
  TRY(id == kNewString ? service->NewString(service, Resolve(hii, handle), &id, code.c_str(),
                                            nullptr, terminated.c_str(), nullptr)
                       : service->SetString(service, Resolve(hii, handle), id, code.c_str(),
                                            terminated.c_str(), nullptr));
  return id;
}

}  // namespace

std::optional<String> GetHiiString(EFI_HII_HANDLE handle, StringId id, std::string_view language) {
  if (id == kNoString) return std::nullopt;
  Result<String> text = GetStringInLanguage(
      handle, id, language.empty() ? Context().languages.CurrentLanguageCode() : language);
  const EFI_STATUS first_answer = text.Status();
  if (!text) text = ReadString(handle, id, kFallbackLanguage);
  if (text) return *std::move(text);
  // This is how the firmware answers for id 0, which forms use for "no text".
  if (first_answer == EFI_INVALID_PARAMETER) return String();
  return std::nullopt;
}

String GetOwnString(StringId id) { return GetHiiString(kOwnPackage, id).value_or(u""); }

Result<String> GetStringInLanguage(EFI_HII_HANDLE handle, StringId id, std::string_view language) {
  const std::string supported = GetPackageLanguages(handle).ValueOr({});
  const std::string_view first = std::string_view(supported).substr(0, supported.find(';'));
  const std::optional<std::string_view> best = SelectBestLanguage(
      supported, {language, Context().languages.GetPlatformLanguage(), kFallbackLanguage, first});
  if (!best) return EFI_NOT_FOUND;
  Result<String> text = ReadString(handle, id, *best);
  if (text.Status() == EFI_INVALID_LANGUAGE) return GetStringAnyLanguage(supported, handle, id);
  return text;
}

Result<String> GetStringPlatformLanguage(EFI_HII_HANDLE handle, StringId id) {
  return GetStringInLanguage(handle, id, Context().languages.GetPlatformLanguage(true));
}

Result<String> GetHiiStringWithRetry(EFI_HII_HANDLE handle, StringId id) {
  return GetStringPlatformLanguage(handle, id);
}

Result<String> GetStringAnyLanguage(std::string_view languages, EFI_HII_HANDLE handle,
                                    StringId id) {
  for (const std::string_view language : Split(languages, ';')) {
    Result<String> text = ReadString(handle, id, language);
    if (text.Status() != EFI_INVALID_LANGUAGE) return text;
  }
  return EFI_INVALID_LANGUAGE;
}

Result<std::string> GetPackageLanguages(EFI_HII_HANDLE handle) {
  const HiiContext& hii = *TRY(StringService());
  EFI_HII_STRING_PROTOCOL* service = hii.strings;
  const Buffer list = TRY(uefi::QuerySized([&](void* buffer, size_t* size) {
    char none = 0;  // Older firmware refuses a null buffer even of size 0.
    return service->GetLanguages(service, Resolve(hii, handle),
                                 buffer != nullptr ? static_cast<char*>(buffer) : &none, size);
  }));
  return std::string(AsciiFromBytes(list));
}

StringId SetHiiStringInLanguage(EFI_HII_HANDLE handle, StringId id, std::string_view language,
                                StringView text) {
  const std::string supported = GetPackageLanguages(handle).ValueOr({});
  const std::optional<std::string_view> best = LookUpLanguage(supported, language);
  return best ? WriteString(handle, id, *best, text).ValueOr(kNoString) : kNoString;
}

StringId NewStringAllLanguages(EFI_HII_HANDLE handle, StringView text) {
  const std::span<const LanguageEntry> languages = Context().languages.LanguageList();
  const StringId first_id = SetHiiStringInLanguage(handle, kNewString, languages[0].code, text);
  if (first_id == kNoString) return kNoString;

  // A language whose package cannot take the id makes one of its own, which the others then try.
  StringId id = first_id;
  size_t maker = 0;
  size_t restarts = 0;
  for (size_t i = 1; i < languages.size(); ++i) {
    if (i == maker || SetHiiStringInLanguage(handle, id, languages[i].code, text) != kNoString)
      continue;
    id = SetHiiStringInLanguage(handle, kNewString, languages[i].code, text);
    if (id == kNoString || ++restarts == languages.size()) return first_id;
    maker = std::exchange(i, 0);
  }
  return id;
}

StringId SetStringAllLanguages(EFI_HII_HANDLE handle, StringId id, StringView text) {
  for (const LanguageEntry& language : Context().languages.LanguageList()) {
    const StringId answer = SetHiiStringInLanguage(handle, id, language.code, text);
    if (answer != kNoString) id = answer;
  }
  return id == kNewString ? kNoString : id;
}

EFI_STATUS SetStringPackageLanguages(EFI_HII_HANDLE handle, StringId id, StringView text) {
  if (id == kNewString) return EFI_INVALID_PARAMETER;
  const std::string supported = TRY(GetPackageLanguages(handle));
  for (const std::string_view language : Split(supported, ';')) {
    TRY(WriteString(handle, id, language, text));
  }
  return EFI_SUCCESS;
}

}  // namespace vorq::engine
