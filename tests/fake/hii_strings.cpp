#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "fake/hii.h"

namespace vorq::fake {
namespace {

using StringTable = std::map<EFI_STRING_ID, String>;

// A wanted "en" matches "en-US"; a wanted "en-US" does not match "en".
bool SameLanguage(std::string_view tags, std::string_view wanted) {
  return std::ranges::any_of(Split(tags, ';'), [&](std::string_view tag) {
    return tag == wanted || tag.starts_with(std::string(wanted) + '-');
  });
}

template <typename Languages>
auto* FindLanguage(Languages& languages, std::string_view wanted) {
  const auto found = std::ranges::find_if(
      languages, [&](const auto& language) { return SameLanguage(language.tag, wanted); });
  return found == languages.end() ? nullptr : &*found;
}

Bytes Pack(std::string_view tag, const StringTable& strings) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_HII_STRING_PACKAGE_HDR) + tag.size() + 1);
  const EFI_HII_STRING_PACKAGE_HDR header{{}, size, size, {}, 1};
  ByteWriter body;
  body.Append(BytesOf(header).subspan(sizeof(header.Header))).Append(ElementBytes(tag)).U8(0);
  size_t next = 1;
  for (const auto& [id, text] : strings) {
    if (id != next) body.U8(EFI_HII_SIBT_SKIP2).U16(id - next);
    body.U8(EFI_HII_SIBT_STRING_UCS2).TerminatedUtf16(text);
    next = id + 1;
  }
  return Package(EFI_HII_PACKAGE_STRINGS, body.U8(EFI_HII_SIBT_END).View());
}

// Returns the last id that the blocks cover, skipped ones included.
Result<EFI_STRING_ID> Unpack(ByteView blocks, StringTable& strings) {
  ByteReader reader(blocks);
  for (EFI_STRING_ID id = 0;;) {
    switch (TRY(reader.U8())) {
      case EFI_HII_SIBT_END: return id;
      case EFI_HII_SIBT_SKIP1: id += TRY(reader.U8()); break;
      case EFI_HII_SIBT_SKIP2: id += TRY(reader.U16()); break;
      case EFI_HII_SIBT_STRING_UCS2: strings[++id] = TRY(reader.TerminatedUtf16()); break;
      case EFI_HII_SIBT_DUPLICATE: strings[++id] = strings[TRY(reader.U16())]; break;
      default: return EFI_UNSUPPORTED;
    }
  }
}

}  // namespace

Bytes StringPackage(std::string_view language, const std::vector<String>& strings) {
  StringTable table;
  for (size_t i = 0; i < strings.size(); ++i) table[i + 1] = strings[i];
  return Pack(language, table);
}

Bytes Hii::PackStrings(const Language& language) { return Pack(language.tag, language.strings); }

void Hii::AddStrings(List& list, ByteView package) {
  const auto header = *ReadAt<EFI_HII_STRING_PACKAGE_HDR>(package);
  Language& language = list.languages.emplace_back();
  language.tag = AsciiFromBytes(package.subspan(sizeof(header)));
  const auto last = Unpack(package.subspan(header.StringInfoOffset), language.strings);
  if (!last) Violation("a string package cannot be read");
  list.last_string = std::max(list.last_string, last.ValueOr(0));
}

std::optional<String> Hii::Text(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                std::string_view language) const {
  const auto list = lists_.find(handle);
  if (list == lists_.end()) return std::nullopt;
  const Language* found = FindLanguage(list->second.languages, language);
  if (found == nullptr || !found->strings.contains(id)) return std::nullopt;
  return found->strings.at(id);
}

// The new id exists in every language, empty in all but the given one.
EFI_STATUS Hii::NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                          const char16_t* /*language_name*/, const char16_t* text,
                          const EFI_FONT_INFO* /*font*/) {
  if (id == nullptr || language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  List& list = lists_.at(handle);
  if (list.last_string == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
  if (FindLanguage(list.languages, language) == nullptr) list.languages.push_back({language});
  *id = ++list.last_string;
  for (Language& other : list.languages) other.strings[*id] = u"";
  FindLanguage(list.languages, language)->strings[*id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS Hii::GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                          char16_t* text, size_t* size, EFI_FONT_INFO** font) const {
  if (language == nullptr || size == nullptr || id == 0 || handle == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  if (text == nullptr && *size != 0) return EFI_INVALID_PARAMETER;
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  if (font != nullptr) *font = nullptr;
  if (const auto found = Text(handle, id, language)) {
    return CopyOut(TerminatedBytes(*found), size, text);
  }
  const bool elsewhere =
      std::ranges::any_of(lists_.at(handle).languages,
                          [&](const Language& other) { return other.strings.contains(id); });
  return elsewhere ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS Hii::SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                          const char16_t* text, const EFI_FONT_INFO* /*font*/) {
  if (id == 0 || language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  List& list = lists_.at(handle);
  Language* found = FindLanguage(list.languages, language);
  if (found == nullptr || id > list.last_string) return EFI_NOT_FOUND;
  found->strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS Hii::GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) const {
  if (!lists_.contains(handle) || lists_.at(handle).languages.empty()) return EFI_NOT_FOUND;
  std::string tags;
  for (const Language& language : lists_.at(handle).languages) tags += language.tag + ';';
  tags.back() = '\0';
  return CopyOut(ElementBytes(tags), size, languages);
}

}  // namespace vorq::fake
