#include "fake/volume.h"

#include <algorithm>

#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/pool.h"

namespace vorq::fake {
namespace {

constexpr size_t kSectionAlignment = 4;
constexpr unsigned kSectionTypeShift = 24;

// A null buffer is allocated for the caller; a short one is filled, with a warning.
EFI_STATUS Hand(ByteView content, void** buffer, size_t* size) {
  if (*buffer == nullptr) {
    *buffer = Firmware::Get().pool().Copy(content);
    *size = content.size();
    return EFI_SUCCESS;
  }
  const size_t copied = CopyBytes({static_cast<uint8_t*>(*buffer), *size}, content);
  *size = content.size();
  return copied < content.size() ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

}  // namespace

Volume::Volume(uint8_t number) : number_(number) {
  FAKE_BIND(protocol_, "Volume", ReadFile, TPL_NOTIFY);
  FAKE_BIND(protocol_, "Volume", ReadSection, TPL_NOTIFY);
  FAKE_BIND(protocol_, "Volume", GetNextFile, TPL_NOTIFY);
  FAKE_UNSUPPORTED(protocol_.GetVolumeAttributes);
  FAKE_UNSUPPORTED(protocol_.SetVolumeAttributes);
  FAKE_UNSUPPORTED(protocol_.WriteFile);
  FAKE_UNSUPPORTED(protocol_.GetInfo);
  FAKE_UNSUPPORTED(protocol_.SetInfo);
  protocol_.KeySize = sizeof(size_t);
}

void Volume::AddSection(const EFI_GUID& file, EFI_SECTION_TYPE type, ByteView content,
                        EFI_FV_FILETYPE file_type) {
  auto found = std::ranges::find(files_, file, &File::name);
  if (found == files_.end()) found = files_.insert(found, {file, file_type});
  found->sections.push_back({type, ToVector(content)});
  const size_t size = sizeof(EFI_COMMON_SECTION_HEADER) + content.size();
  found->content.resize(AlignUp(found->content.size(), kSectionAlignment));
  Append(found->content, BytesOf(static_cast<uint32_t>(size | type << kSectionTypeShift)));
  Append(found->content, content);
}

void Volume::AddFreeformSection(const EFI_GUID& file, const EFI_GUID& subtype, ByteView content) {
  AddSection(file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, Join({BytesOf(subtype), content}));
}

void Volume::AddRawFile(const EFI_GUID& file, ByteView content) {
  files_.push_back({file, EFI_FV_FILETYPE_RAW, {}, ToVector(content)});
}

void Volume::RemoveFile(const EFI_GUID& file) {
  std::erase_if(files_, [&](const File& candidate) { return candidate.name == file; });
}

void Volume::Install() {
  Handles& handles = Firmware::Get().handles();
  const EFI_GUID name = {number_};
  handle_ = handles.InstallPath(PathNode(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, BytesOf(name)));
  handles.Install(protocol_, handle_);
}

EFI_STATUS Volume::ReadFile(const EFI_GUID* name, void** buffer, size_t* size,
                            EFI_FV_FILETYPE* type, uint32_t* attributes,
                            uint32_t* authentication) const {
  const auto file = std::ranges::find(files_, *name, &File::name);
  if (file == files_.end()) return EFI_NOT_FOUND;
  *type = file->type;
  *attributes = *authentication = 0;
  if (buffer != nullptr) return Hand(file->content, buffer, size);
  *size = file->content.size();
  return EFI_SUCCESS;
}

EFI_STATUS Volume::ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
                               void** buffer, size_t* size, uint32_t* authentication) const {
  if (name == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  const auto file = std::ranges::find(files_, *name, &File::name);
  if (file == files_.end()) return EFI_NOT_FOUND;
  *authentication = 0;
  if (type == EFI_SECTION_ALL) return Hand(file->content, buffer, size);
  for (const Section& section : file->sections) {
    if (section.type == type && instance-- == 0) return Hand(section.content, buffer, size);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS Volume::GetNextFile(void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                               uint32_t* attributes, size_t* size) const {
  const MutableByteView position(static_cast<uint8_t*>(key), protocol_.KeySize);
  for (size_t index = LoadUnsigned(position); index < files_.size(); ++index) {
    const File& file = files_[index];
    if (*type != EFI_FV_FILETYPE_ALL && *type != file.type) continue;
    StoreUnsigned(position, index + 1);
    *type = file.type;
    *name = file.name;
    *attributes = 0;
    *size = file.content.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::fake
