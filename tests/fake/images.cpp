#include "fake/images.h"

#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/service.h"
#include "uefi/abi/file_system.h"
#include "uefi/abi/firmware_volume.h"

namespace vorq::fake {
namespace {

constexpr uint32_t kLoadedImageRevision = 0x1000;

// A device path, cut behind the device that holds the file.
struct Location {
  EFI_HANDLE device = nullptr;
  ByteView file;
};

Location Locate(const EFI_DEVICE_PATH_PROTOCOL* path) {
  Location location;
  if (path == nullptr) return location;
  Firmware::Get().handles().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path,
                                             &location.device);
  location.file = NodesOf(path);
  return location;
}

Result<Bytes> ReadFromVolume(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, ByteView node) {
  const Result<EFI_GUID> name = ReadAt<EFI_GUID>(node, sizeof(EFI_DEVICE_PATH_PROTOCOL));
  if (!name) return EFI_NOT_FOUND;
  void* section = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(volume.ReadSection(&volume, &*name, EFI_SECTION_PE32, 0, &section, &size, &authentication));
  Bytes content = ToVector(ViewOf(section, size));
  Firmware::Get().boot_services().FreePool(section);
  return content;
}

Result<Bytes> ReadFromDisk(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL& disk, ByteView nodes) {
  String path;
  while (const auto node = ReadAt<EFI_DEVICE_PATH_PROTOCOL>(nodes)) {
    if (node->Type != MEDIA_DEVICE_PATH || node->SubType != MEDIA_FILEPATH_DP) return EFI_NOT_FOUND;
    path += u'\\' + Utf16FromBytes(nodes.first(node->Length).subspan(sizeof(*node)));
    nodes = nodes.subspan(node->Length);
  }
  EFI_FILE_PROTOCOL* root = nullptr;
  EFI_FILE_PROTOCOL* file = nullptr;
  TRY(disk.OpenVolume(&disk, &root));
  const EFI_STATUS opened = root->Open(root, &file, path.c_str(), EFI_FILE_MODE_READ, 0);
  root->Close(root);
  TRY(opened);
  // Only a file can be wound to its end.
  uint64_t size = 0;
  EFI_STATUS status = file->SetPosition(file, UINT64_MAX);
  file->GetPosition(file, &size);
  file->SetPosition(file, 0);
  Bytes content(size);
  if (Succeeded(status)) status = file->Read(file, &size, content.data());
  file->Close(file);
  if (Failed(status)) return EFI_NOT_FOUND;
  return content;
}

Result<Bytes> Read(const Location& location) {
  if (location.device == nullptr) return EFI_NOT_FOUND;
  const Handles& handles = Firmware::Get().handles();
  if (const auto* volume = handles.Find<EFI_FIRMWARE_VOLUME2_PROTOCOL>(location.device)) {
    return ReadFromVolume(*volume, location.file);
  }
  if (auto* disk = handles.Find<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(location.device)) {
    return ReadFromDisk(*disk, location.file);
  }
  return EFI_NOT_FOUND;
}

}  // namespace

void Images::Define(ByteView content, Program program) {
  by_content_[ToVector(content)] = std::move(program);
}

void Images::DefineAt(ByteView path, Program program) {
  by_path_[ToVector(path)] = std::move(program);
}

EFI_HANDLE Images::Add(EFI_HANDLE device, ByteView file_path) {
  Firmware& firmware = Firmware::Get();
  Image& image = images_.emplace_back();
  image.file_path = Ended(file_path);
  image.loaded.Revision = kLoadedImageRevision;
  image.loaded.SystemTable = firmware.system_table();
  image.loaded.DeviceHandle = device;
  image.loaded.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(image.file_path.data());
  image.loaded.ImageCodeType = EfiBootServicesCode;
  image.loaded.ImageDataType = EfiBootServicesData;
  return image.handle = firmware.handles().Install(image.loaded);
}

void Images::UnloadAll() {
  for (auto image = images_.rbegin(); image != images_.rend(); ++image) {
    if (const auto unload = std::exchange(image->loaded.Unload, nullptr)) unload(image->handle);
  }
}

EFI_STATUS Images::LoadImage(bool boot_policy, EFI_HANDLE parent,
                             const EFI_DEVICE_PATH_PROTOCOL* path, const void* source, size_t size,
                             EFI_HANDLE* image) {
  if (image == nullptr || Find(parent) == nullptr) return EFI_INVALID_PARAMETER;
  Launch launch{.boot_policy = boot_policy};
  if (path != nullptr) launch.path = ToVector(NodesOf(path));
  const Location location = Locate(path);
  auto program = source == nullptr ? by_path_.find(launch.path) : by_path_.end();
  if (program == by_path_.end()) {
    launch.content = source == nullptr ? TRY(Read(location)) : ToVector(ViewOf(source, size));
    program = by_content_.find(launch.content);
    if (program == by_content_.end()) return EFI_UNSUPPORTED;
  }
  *image = Add(location.device, location.file);
  Image& added = *Find(*image);
  added.loaded.ParentHandle = parent;
  added.launch = std::move(launch);
  added.program = program->second;
  return EFI_SUCCESS;
}

EFI_STATUS Images::StartImage(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data) {
  Image* found = Find(image);
  if (found == nullptr || !found->program) return EFI_INVALID_PARAMETER;
  found->launch.options =
      ToVector(ViewOf(found->loaded.LoadOptions, found->loaded.LoadOptionsSize));
  started.push_back(found->launch);
  const EFI_STATUS status = std::exchange(found->program, nullptr)(image);
  if (exit_data_size != nullptr) *exit_data_size = 0;
  if (exit_data != nullptr) *exit_data = nullptr;
  // A program that sets Unload is a driver, and stays.
  if (Failed(status) || found->loaded.Unload == nullptr) Drop(image);
  return status;
}

EFI_STATUS Images::UnloadImage(EFI_HANDLE image) {
  const Image* found = Find(image);
  if (found == nullptr) return EFI_INVALID_PARAMETER;
  if (!found->program) {
    if (found->loaded.Unload == nullptr) return EFI_UNSUPPORTED;
    TRY(found->loaded.Unload(image));
  }
  Drop(image);
  return EFI_SUCCESS;
}

Images::Image* Images::Find(EFI_HANDLE image) {
  for (Image& candidate : images_) {
    if (candidate.handle == image) return &candidate;
  }
  return nullptr;
}

void Images::Drop(EFI_HANDLE image) {
  Firmware::Get().handles().UninstallProtocolInterface(image, &EFI_LOADED_IMAGE_PROTOCOL::kGuid,
                                                       &Find(image)->loaded);
  images_.remove_if([&](const Image& candidate) { return candidate.handle == image; });
}

}  // namespace vorq::fake
