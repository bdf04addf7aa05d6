#include "gui/resources/file_port.h"

#include <algorithm>
#include <vector>

#include "base/format.h"
#include "fonts/built_in_face.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::gui {
namespace {

constexpr StringView kScheme = u"file://";
constexpr StringView kVolumePrefix = u"fs";
constexpr StringView kDigits = u"0123456789";
constexpr StringView kVolumeEnd = u":\\";

struct BuiltInPortFile {
  std::string_view name;
  ByteView data;
};
constexpr BuiltInPortFile kBuiltInPortFiles[] = {{kBuiltInFaceName, kBuiltInFace}};

struct Volume {
  EFI_HANDLE handle;
  std::optional<String> label;
};

// Volume numbers in paths are positions in this list.
std::vector<Volume> PortRefreshHandles() {
  const auto read_label = [](EFI_HANDLE handle) -> Result<String> {
    return TRY(TRY(uefi::File::OpenVolume(handle)).Volume()).label;
  };
  std::vector<Volume> volumes;
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const Result<String> label = read_label(handle);
    volumes.push_back({handle, label ? std::optional(*label) : std::nullopt});
  }
  return volumes;
}

bool StartsWithInAnyCase(StringView text, StringView lower_case) {
  return text.size() >= lower_case.size() &&
         std::equal(lower_case.begin(), lower_case.end(), text.begin(),
                    [](char16_t wanted, char16_t c) { return ToLower(c) == wanted; });
}

struct VolumePath {
  String volume;  // "fs" and a number.
  StringView file;
};

// Splits "fsN:\FILE".
std::optional<VolumePath> ParseVolumePath(StringView path) {
  const size_t end = path.find_first_not_of(kDigits, kVolumePrefix.size());
  if (!StartsWithInAnyCase(path, kVolumePrefix) || end == StringView::npos ||
      end == kVolumePrefix.size() || !path.substr(end).starts_with(kVolumeEnd)) {
    return std::nullopt;
  }
  const StringView file = path.substr(end + kVolumeEnd.size());
  if (file.empty()) return std::nullopt;
  return VolumePath{String(path.substr(0, end)), file};
}

// A label that begins with the volume's name wins over its number.
Result<EFI_HANDLE> FindVolume(const std::vector<Volume>& volumes, StringView name) {
  for (const Volume& volume : volumes) {
    if (volume.label && volume.label->starts_with(name)) return volume.handle;
  }
  const std::optional<uint64_t> number = ParseUnsigned(name.substr(kVolumePrefix.size()));
  if (!number || *number >= volumes.size()) return EFI_NOT_FOUND;
  return volumes[*number].handle;
}

Result<PortFile> PortOpenDevice(const std::vector<Volume>& volumes, const VolumePath& path,
                                uint64_t mode) {
  const uefi::File root = TRY(uefi::File::OpenVolume(TRY(FindVolume(volumes, path.volume))));
  uefi::File file = TRY(root.Open(String(u"\\").append(path.file), mode));
  const uint64_t size = TRY(file.Info()).size;
  return PortFile(std::move(file), size);
}

// The places to try, in order.
std::vector<VolumePath> SearchOrder(const std::vector<Volume>& volumes, StringView path) {
  const auto* image = uefi::FindProtocol<EFI_LOADED_IMAGE_PROTOCOL>(uefi::ImageHandle());
  const std::optional<VolumePath> direct = ParseVolumePath(path);
  std::vector<VolumePath> order;
  if (direct) order.push_back(*direct);
  for (size_t i = 0; i < volumes.size(); ++i) {
    const String name = Format(u"fs%d", i);
    if (image != nullptr && image->DeviceHandle == volumes[i].handle) {
      order.insert(order.begin(), {name, path});
    } else {
      order.push_back({name, direct ? direct->file : path});
    }
  }
  return order;
}

}  // namespace

size_t PortFile::Read(MutableByteView into) {
  if (into.size() > size_ - position_) return 0;
  const size_t count =
      device_ ? device_->Read(into).ValueOr(0) : CopyBytes(into, memory_.subspan(position_));
  position_ += count;
  return count;
}

EFI_STATUS PortFile::Seek(uint64_t offset, SeekOrigin origin) {
  if (device_ && origin == SeekOrigin::End && offset != 0) return EFI_UNSUPPORTED;
  const uint64_t base = origin == SeekOrigin::Current ? position_ : 0;
  if (offset > size_ - base) return device_ ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
  const uint64_t target = origin == SeekOrigin::End ? size_ : base + offset;
  if (device_) TRY(device_->Seek(target));
  position_ = target;
  return EFI_SUCCESS;
}

Result<Buffer> PortFile::ReadAll() {
  Buffer content = TRY(Buffer::Allocate(size_));
  TRY(Seek(0, SeekOrigin::Start));
  if (Read(content) != content.size()) return EFI_DEVICE_ERROR;
  return content;
}

Result<PortFile> PortOpen(std::string_view path, uint64_t mode) {
  for (const BuiltInPortFile& file : kBuiltInPortFiles) {
    if (path == file.name) return PortFile(file.data);
  }
  const String wide = Widen(path);
  if (!StartsWithInAnyCase(wide, kScheme)) return EFI_NOT_FOUND;
  const std::vector<Volume> volumes = PortRefreshHandles();
  for (const VolumePath& place : SearchOrder(volumes, StringView(wide).substr(kScheme.size()))) {
    if (Result<PortFile> file = PortOpenDevice(volumes, place, mode)) return file;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::gui
