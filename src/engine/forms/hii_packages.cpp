#include "engine/forms/hii_packages.h"

#include "base/byte_reader.h"
#include "engine/forms/formset_parser.h"
#include "uefi/device_path.h"
#include "uefi/pool.h"
#include "uefi/protocol.h"
#include "uefi/sized_query.h"

namespace vorq::engine {
namespace {

using Database = EFI_HII_DATABASE_PROTOCOL;

Result<Buffer> ExportPackageList(EFI_HII_HANDLE handle) {
  const auto* database = TRY(uefi::LocateProtocol<Database>());
  // Some databases refuse a size query without a buffer.
  EFI_HII_PACKAGE_LIST_HEADER probe{};
  return uefi::QuerySized([&](void* buffer, size_t* size) {
    auto* list = buffer != nullptr ? static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(buffer) : &probe;
    return database->ExportPackageLists(database, handle, size, list);
  });
}

Result<ByteView> FindFormsPackage(ByteView list) {
  ByteReader reader(list);
  TRY(reader.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER)));
  for (;;) {
    const auto header = TRY(ReadAt<EFI_HII_PACKAGE_HEADER>(list, reader.Offset()));
    if (header.Type == EFI_HII_PACKAGE_END || header.Length < sizeof(header)) return EFI_NOT_FOUND;
    const ByteView package = TRY(reader.Bytes(header.Length));
    if (header.Type == EFI_HII_PACKAGE_FORMS) return package;
  }
}

}  // namespace

std::vector<EFI_HII_HANDLE> ListHiiHandles() {
  const auto* database = uefi::FindProtocol<Database>();
  if (database == nullptr) return {};
  const Result<Buffer> handles = uefi::QuerySized([&](void* buffer, size_t* size) {
    return database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(buffer));
  });
  return ToElements<EFI_HII_HANDLE>(handles ? ByteView(*handles) : ByteView());
}

IfrCode GetFormsPackage(EFI_HII_HANDLE handle) {
  // A null handle would export every list.
  if (handle == nullptr) return nullptr;
  const Result<Buffer> list = ExportPackageList(handle);
  const ByteView package = list ? FindFormsPackage(*list).ValueOr({}) : ByteView();
  if (!GetFormsetOpcode(package)) return nullptr;
  return std::make_shared<const Bytes>(ToVector(package));
}

Result<EFI_HANDLE> GetPackageDriver(EFI_HII_HANDLE handle) {
  const auto* database = TRY(uefi::LocateProtocol<Database>());
  EFI_HANDLE driver = nullptr;
  TRY(database->GetPackageListHandle(database, handle, &driver));
  return driver;
}

Result<EFI_HII_CONFIG_ACCESS_PROTOCOL*> GetFormOwner(EFI_HII_HANDLE handle) {
  return uefi::HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(TRY(GetPackageDriver(handle)));
}

Result<uefi::DevicePath> GetHandleDevicePath(EFI_HII_HANDLE handle) {
  return uefi::DevicePath::OfHandle(TRY(GetPackageDriver(handle)));
}

std::optional<String> GetDevicePathText(EFI_HII_HANDLE handle) {
  const auto* converter = uefi::FindProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  const Result<uefi::DevicePath> path = GetHandleDevicePath(handle);
  if (converter == nullptr || !path) return std::nullopt;
  const uefi::PoolPtr<char16_t> text(converter->ConvertDevicePathToText(
      path->Get(), /*DisplayOnly=*/false, /*AllowShortcuts=*/false));
  if (!text) return std::nullopt;
  return String(text.get());
}

}  // namespace vorq::engine
