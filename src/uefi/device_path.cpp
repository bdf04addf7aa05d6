#include "uefi/device_path.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::uefi {
namespace {

using Header = EFI_DEVICE_PATH_PROTOCOL;

constexpr Header kEndNode = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, sizeof(Header)};

// Early firmware ended a path with type 0xFF.
bool IsEnd(const Header& node) {
  return (node.Type & END_DEVICE_PATH_TYPE) == END_DEVICE_PATH_TYPE &&
         node.SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
}

// The sound nodes at the start of a firmware path, and whether an end node follows them.
std::pair<ByteView, bool> Measure(const Header* path) {
  if (path == nullptr) return {};
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  for (size_t size = 0;;) {
    const Header& node = *reinterpret_cast<const Header*>(start + size);
    if (IsEnd(node) || node.Type == 0 || node.Length < sizeof(Header)) {
      return {{start, size}, IsEnd(node)};
    }
    size += node.Length;
  }
}

}  // namespace

DevicePath::DevicePath() : bytes_(ToVector(BytesOf(kEndNode))) {}

Result<DevicePath> DevicePath::Parse(ByteView bytes) {
  ByteReader reader(bytes);
  while (true) {
    const size_t offset = reader.Offset();
    const Header node = TRY(reader.Read<Header>());
    if (node.Length < sizeof(Header)) return EFI_BAD_BUFFER_SIZE;
    TRY(reader.Skip(node.Length - sizeof(Header)));
    if (IsEnd(node)) {
      DevicePath path;
      path.Insert(bytes.first(offset));
      return path;
    }
  }
}

Result<DevicePath> DevicePath::OfHandle(EFI_HANDLE handle) {
  return Copy(TRY(HandleProtocol<Header>(handle)));
}

DevicePath DevicePath::Copy(const Header* path) {
  DevicePath copy;
  copy.Insert(Measure(path).first);
  return copy;
}

std::vector<DevicePathNode> DevicePath::Nodes() const {
  std::vector<DevicePathNode> nodes;
  for (ByteView rest = Body(); !rest.empty();) {
    const size_t length = ReadAt<Header>(rest)->Length;
    nodes.emplace_back(rest.first(length));
    rest = rest.subspan(length);
  }
  return nodes;
}

std::optional<DevicePathNode> DevicePath::Find(uint8_t type, uint8_t subtype) const {
  for (const DevicePathNode& node : Nodes()) {
    if (node.Is(type, subtype)) return node;
  }
  return std::nullopt;
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  const ByteView start = prefix.Body();
  return start.size() <= Body().size() && SameBytes(Body().first(start.size()), start);
}

DevicePath& DevicePath::Append(const DevicePath& tail) {
  Insert(tail.Body());
  return *this;
}

DevicePath& DevicePath::Append(const DevicePathNode& node) {
  Insert(node.View());
  return *this;
}

DevicePath& DevicePath::Append(uint8_t type, uint8_t subtype, ByteView data) {
  data = data.first(std::min(data.size(), UINT16_MAX - sizeof(Header)));
  const Header header = {type, subtype, static_cast<uint16_t>(sizeof(Header) + data.size())};
  Insert(ByteWriter().Write(header).Append(data).View());
  return *this;
}

DevicePath& DevicePath::AppendFile(StringView file_name) {
  return Append(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, TerminatedBytes(file_name));
}

const Header* DevicePath::Get() const { return reinterpret_cast<const Header*>(bytes_.data()); }

ByteView DevicePath::Body() const { return View().first(bytes_.size() - sizeof(Header)); }

void DevicePath::Insert(ByteView nodes) {
  bytes_ = ByteWriter().Append(Body()).Append(nodes).Write(kEndNode).Take();
}

size_t DevicePathByteSize(const Header* path) {
  const auto [nodes, has_end] = Measure(path);
  return nodes.size() + (has_end ? sizeof(Header) : 0);
}

DevicePath BuildFilePathForHandle(EFI_HANDLE handle, StringView file_name) {
  return DevicePath::OfHandle(handle).ValueOr({}).AppendFile(file_name);
}

Result<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path) {
  const Header* remaining = path.Get();
  EFI_HANDLE handle = nullptr;
  TRY(BootServices().LocateDevicePath(&protocol, &remaining, &handle));
  return LocatedDevice{handle, DevicePath::Copy(remaining)};
}

}  // namespace vorq::uefi
