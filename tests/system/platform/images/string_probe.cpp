// Logs string 1 of every package list, in each of its languages.

#include "reference_board/common/log.h"
#include "uefi/abi/hii.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"
#include "uefi/sized_query.h"

namespace vorq {
namespace {

EFI_STATUS Probe() {
  const auto* database = TRY(uefi::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>());
  const auto* strings = TRY(uefi::LocateProtocol<EFI_HII_STRING_PROTOCOL>());
  const Buffer lists = TRY(uefi::QuerySized([&](void* buffer, size_t* size) {
    return database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(buffer));
  }));
  for (EFI_HII_HANDLE list : ToElements<EFI_HII_HANDLE>(lists)) {
    const Buffer codes = TRY(uefi::QuerySized([&](void* buffer, size_t* size) {
      return strings->GetLanguages(strings, list, static_cast<char*>(buffer), size);
    }));
    String line;
    for (const std::string_view code : Split(AsciiFromBytes(codes), ';')) {
      const Result<Buffer> text = uefi::QuerySized([&](void* buffer, size_t* size) {
        return strings->GetString(strings, std::string(code).c_str(), list, 1,
                                  static_cast<char16_t*>(buffer), size, nullptr);
      });
      if (text) line += Format(u"%a=%s;", code, Utf16FromBytes(*text));
    }
    board::Log(u"strings: %s", line);
  }
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return vorq::Probe(); }
