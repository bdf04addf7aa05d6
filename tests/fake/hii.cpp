#include "fake/hii.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/pool.h"

namespace vorq::fake {
namespace {

constexpr size_t kTypeOffset = 3;

uint8_t TypeOf(const Bytes& package) { return package[kTypeOffset]; }

const EFI_HII_PACKAGE_LIST_HEADER* AsList(ByteView bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data());
}

Result<std::vector<Bytes>> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  const ByteView bytes =
      ViewOf(list, ReadAt<uint32_t>(BytesOf(*list), sizeof(EFI_GUID)).ValueOr(0));
  std::vector<Bytes> packages;
  for (size_t offset = sizeof(*list);;) {
    const auto header = TRY(ReadAt<EFI_HII_PACKAGE_HEADER>(bytes, offset));
    if (header.Type == EFI_HII_PACKAGE_END) return packages;
    if (header.Length < sizeof(header)) return EFI_INVALID_PARAMETER;
    packages.push_back(ToVector(TRY(Slice(bytes, offset, header.Length))));
    offset += header.Length;
  }
}

bool Matches(const Bytes& package, uint8_t type, const EFI_GUID* guid) {
  if (TypeOf(package) != type) return false;
  return guid == nullptr || *ReadAt<EFI_GUID>(package, sizeof(EFI_HII_PACKAGE_HEADER)) == *guid;
}

}  // namespace

Bytes Package(uint8_t type, ByteView body) {
  const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size());
  return ByteWriter().Write(EFI_HII_PACKAGE_HEADER{length, type}).Append(body).Take();
}

Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
  Bytes body;
  for (const Bytes& package : packages) Append(body, package);
  Append(body, Package(EFI_HII_PACKAGE_END, {}));
  const size_t length = sizeof(EFI_HII_PACKAGE_LIST_HEADER) + body.size();
  return ByteWriter().Write(guid).U32(length).Append(body).Take();
}

Hii::Hii() : font_(MakeFontProtocol()), routing_(MakeRoutingProtocol()) {
  FAKE_BIND(database_, "Hii", NewPackageList, TPL_NOTIFY);
  FAKE_BIND_RELEASE(database_, "Hii", RemovePackageList, TPL_NOTIFY);
  FAKE_BIND(database_, "Hii", UpdatePackageList, TPL_NOTIFY);
  FAKE_BIND(database_, "Hii", ListPackageLists, TPL_NOTIFY);
  FAKE_BIND(database_, "Hii", ExportPackageLists, TPL_NOTIFY);
  FAKE_BIND(database_, "Hii", RegisterPackageNotify, TPL_NOTIFY);
  FAKE_BIND_RELEASE(database_, "Hii", UnregisterPackageNotify, TPL_NOTIFY);
  FAKE_BIND(database_, "Hii", GetPackageListHandle, TPL_NOTIFY);
  FAKE_UNSUPPORTED(database_.FindKeyboardLayouts);
  FAKE_UNSUPPORTED(database_.GetKeyboardLayout);
  FAKE_UNSUPPORTED(database_.SetKeyboardLayout);

  FAKE_BIND(string_, "Hii", NewString, TPL_NOTIFY);
  FAKE_BIND(string_, "Hii", GetString, TPL_NOTIFY);
  FAKE_BIND(string_, "Hii", SetString, TPL_NOTIFY);
  FAKE_BIND(string_, "Hii", GetLanguages, TPL_NOTIFY);
  FAKE_UNSUPPORTED(string_.GetSecondaryLanguages);

  FAKE_BIND(image_, "Hii", NewImage, TPL_NOTIFY);
  FAKE_BIND(image_, "Hii", GetImage, TPL_NOTIFY);
  FAKE_UNSUPPORTED(image_.SetImage);
  FAKE_UNSUPPORTED(image_.DrawImage);
  FAKE_UNSUPPORTED(image_.DrawImageId);

  Handles& handles = Firmware::Get().handles();
  EFI_HANDLE handle = handles.Install(database_);
  handles.Install(string_, handle);
  handles.Install(image_, handle);
  handles.Install(font_, handle);
  handles.Install(routing_, handle);
}

EFI_HII_HANDLE Hii::Add(ByteView package_list, EFI_HANDLE driver) {
  EFI_HII_HANDLE handle = nullptr;
  Require(Succeeded(NewPackageList(AsList(package_list), driver, &handle)), "a bad package list");
  return handle;
}

void Hii::Update(EFI_HII_HANDLE handle, ByteView package_list) {
  Require(Succeeded(UpdatePackageList(handle, AsList(package_list))), "a bad package list");
}

std::vector<EFI_HII_HANDLE> Hii::handles() const {
  std::vector<EFI_HII_HANDLE> handles;
  for (const auto& [handle, list] : lists_) handles.push_back(handle);
  return handles;
}

EFI_STATUS Hii::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                               EFI_HII_HANDLE* handle) {
  Result<std::vector<Bytes>> packages = SplitPackages(list);
  if (!packages || handle == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_GUID guid = *ReadAt<EFI_GUID>(BytesOf(*list));
  for (const auto& [other, known] : lists_) {
    if (known.guid == guid && known.driver == driver) return EFI_INVALID_PARAMETER;
  }
  EFI_HII_HANDLE added = NewToken();
  lists_[added] = {guid, driver};
  AddPackages(added, *packages, EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  const auto* path = Firmware::Get().handles().Find<EFI_DEVICE_PATH_PROTOCOL>(driver);
  if (driver != nullptr && path != nullptr) {
    AddPackages(added, {Package(EFI_HII_PACKAGE_DEVICE_PATH, Ended(NodesOf(path)))},
                EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  }
  *handle = added;
  return EFI_SUCCESS;
}

EFI_STATUS Hii::RemovePackageList(EFI_HII_HANDLE handle) {
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  for (const Bytes& package : lists_.at(handle).AllPackages()) {
    RemovePackages(handle, TypeOf(package));
  }
  lists_.erase(handle);
  return EFI_SUCCESS;
}

EFI_STATUS Hii::UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list) {
  const Result<std::vector<Bytes>> packages = SplitPackages(list);
  if (!packages) return EFI_INVALID_PARAMETER;
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  for (const Bytes& package : *packages) RemovePackages(handle, TypeOf(package));
  AddPackages(handle, *packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS Hii::ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size,
                                 EFI_HII_HANDLE* handles) const {
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> found;
  for (const auto& [handle, list] : lists_) {
    const auto matches = [&](const Bytes& package) { return Matches(package, type, guid); };
    if (type == EFI_HII_PACKAGE_TYPE_ALL || std::ranges::any_of(list.packages, matches) ||
        (type == EFI_HII_PACKAGE_STRINGS && !list.languages.empty())) {
      found.push_back(handle);
    }
  }
  return found.empty() ? EFI_NOT_FOUND : CopyOut(ElementBytes(found), size, handles);
}

EFI_STATUS Hii::ExportPackageLists(EFI_HII_HANDLE handle, size_t* size, void* buffer) const {
  if (handle != nullptr && !lists_.contains(handle)) return EFI_NOT_FOUND;
  Bytes exported;
  for (const auto& [candidate, list] : lists_) {
    if (handle != nullptr && handle != candidate) continue;
    Append(exported, PackageList(list.guid, list.AllPackages()));
  }
  return CopyOut(exported, size, buffer);
}

EFI_STATUS Hii::RegisterPackageNotify(uint8_t type, const EFI_GUID* guid,
                                      EFI_HII_DATABASE_NOTIFY function,
                                      EFI_HII_DATABASE_NOTIFY_TYPE when, EFI_HANDLE* registration) {
  if (registration == nullptr || (type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  *registration = NewToken();
  watches_[*registration] = {type, function, when};
  return EFI_SUCCESS;
}

EFI_STATUS Hii::UnregisterPackageNotify(EFI_HANDLE registration) {
  return watches_.erase(registration) == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS Hii::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) const {
  if (driver == nullptr || !lists_.contains(handle)) return EFI_INVALID_PARAMETER;
  *driver = lists_.at(handle).driver;
  return EFI_SUCCESS;
}

EFI_STATUS Hii::NewImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID* id, const EFI_IMAGE_INPUT* image) {
  if (id == nullptr || image == nullptr || image->Bitmap == nullptr) return EFI_INVALID_PARAMETER;
  if (!lists_.contains(handle)) return EFI_NOT_FOUND;
  std::vector<Image>& images = lists_.at(handle).images;
  const size_t size = sizeof(*image->Bitmap) * image->Width * image->Height;
  images.push_back({*image, ToVector(ViewOf(image->Bitmap, size))});
  *id = images.size();
  return EFI_SUCCESS;
}

EFI_STATUS Hii::GetImage(EFI_HII_HANDLE handle, EFI_IMAGE_ID id, EFI_IMAGE_INPUT* image) const {
  if (image == nullptr) return EFI_INVALID_PARAMETER;
  const auto list = lists_.find(handle);
  if (list == lists_.end() || id == 0 || id > list->second.images.size()) return EFI_NOT_FOUND;
  const Image& stored = list->second.images[id - 1];
  *image = stored.description;
  image->Bitmap =
      static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(Firmware::Get().pool().Copy(stored.pixels));
  return EFI_SUCCESS;
}

std::vector<Bytes> Hii::List::AllPackages() const {
  std::vector<Bytes> all = packages;
  for (const Language& language : languages) all.push_back(PackStrings(language));
  return all;
}

void Hii::AddPackages(EFI_HII_HANDLE handle, const std::vector<Bytes>& packages,
                      EFI_HII_DATABASE_NOTIFY_TYPE why) {
  for (const Bytes& package : packages) {
    if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS) {
      AddStrings(lists_.at(handle), package);
    } else {
      lists_.at(handle).packages.push_back(package);
    }
    Notify(handle, package, why);
  }
}

// Listeners hear of a package while it is still there.
void Hii::RemovePackages(EFI_HII_HANDLE handle, uint8_t type) {
  List& list = lists_.at(handle);
  for (const Bytes& package : list.AllPackages()) {
    if (TypeOf(package) == type) Notify(handle, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, [&](const Bytes& package) { return TypeOf(package) == type; });
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

void Hii::Notify(EFI_HII_HANDLE handle, const Bytes& package, EFI_HII_DATABASE_NOTIFY_TYPE why) {
  for (const auto watches = watches_; const auto& [registration, watch] : watches) {
    if (watch.type != TypeOf(package) || watch.when != why) continue;
    watch.function(watch.type, nullptr,
                   reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), handle, why);
  }
}

}  // namespace vorq::fake
