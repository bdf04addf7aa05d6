// The HII database and its strings and images. Font and routing are installed with it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "fake/service.h"
#include "uefi/abi/hii.h"

namespace vorq::fake {

// Builders of packages. The strings get the ids 1, 2, ...
Bytes Package(uint8_t type, ByteView body);
Bytes StringPackage(std::string_view language, const std::vector<String>& strings);
Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);

class Hii {
 public:
  Hii();

  EFI_HII_HANDLE Add(ByteView package_list, EFI_HANDLE driver = nullptr);
  void Update(EFI_HII_HANDLE handle, ByteView package_list);
  std::vector<EFI_HII_HANDLE> handles() const;
  std::optional<String> Text(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                             std::string_view language = "en-US") const;
  size_t notifications() const { return watches_.size(); }

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                            EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                              EFI_HII_HANDLE* handles) const;
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size, void* buffer) const;
  EFI_STATUS RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                   EFI_HII_DATABASE_NOTIFY function,
                                   EFI_HII_DATABASE_NOTIFY_TYPE when, EFI_HANDLE* registration);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE registration);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) const;

  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                       const char16_t* language_name, const char16_t* text, const EFI_FONT_INFO*);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                       char16_t* text, size_t* size, EFI_FONT_INFO** font) const;
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                       const char16_t* text, const EFI_FONT_INFO*);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size) const;

  EFI_STATUS NewImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID* id, const EFI_IMAGE_INPUT* image);
  EFI_STATUS GetImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image) const;

 private:
  struct Language {
    std::string tag;
    std::map<EFI_STRING_ID, String> strings;
  };
  struct Image {
    EFI_IMAGE_INPUT description;
    Bytes pixels;
  };
  struct List {
    EFI_GUID guid{};
    EFI_HANDLE driver = nullptr;
    std::vector<Bytes> packages;  // All but the strings.
    std::vector<Language> languages;
    EFI_STRING_ID last_string = 0;
    std::vector<Image> images;

    std::vector<Bytes> AllPackages() const;
  };
  struct Watch {
    uint8_t type;
    EFI_HII_DATABASE_NOTIFY function;
    EFI_HII_DATABASE_NOTIFY_TYPE when;
  };

  static void AddStrings(List& list, ByteView package);
  static Bytes PackStrings(const Language& language);
  void AddPackages(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages,
                   EFI_HII_DATABASE_NOTIFY_TYPE why);
  void RemovePackages(EFI_HII_HANDLE handle, uint8_t type);
  void Notify(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE why);

  std::map<EFI_HII_HANDLE, List> lists_;
  std::map<EFI_HANDLE, Watch> watches_;
  Bound<EFI_HII_DATABASE_PROTOCOL, Hii> database_{this};
  Bound<EFI_HII_STRING_PROTOCOL, Hii> string_{this};
  Bound<EFI_HII_IMAGE_PROTOCOL, Hii> image_{this};
  EFI_HII_FONT_PROTOCOL font_;
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing_;
};

// Draws each character as a cell of 8 x 19 pixels (16 x 19 for Chinese, Japanese and Korean) with
// a pattern made from its code.
EFI_HII_FONT_PROTOCOL MakeFontProtocol();
// Routes by PATH to a handle's Config Access, or else to the variable that GUID and NAME name.
EFI_HII_CONFIG_ROUTING_PROTOCOL MakeRoutingProtocol();

}  // namespace vorq::fake
