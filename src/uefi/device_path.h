// A device path that is known to be well formed.
#pragma once

#include "base/text.h"
#include "uefi/abi/device_path.h"

namespace vorq::uefi {

// Views one node inside a DevicePath.
class DevicePathNode {
 public:
  explicit DevicePathNode(ByteView bytes) : bytes_(bytes) {}

  uint8_t Type() const { return bytes_[0]; }
  uint8_t SubType() const { return bytes_[1]; }
  bool Is(uint8_t type, uint8_t subtype) const { return Type() == type && SubType() == subtype; }

  // The whole node, and the part after its header.
  ByteView View() const { return bytes_; }
  ByteView Data() const { return bytes_.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  // The node as its record, such as PCI_DEVICE_PATH; an error when it is too short for that.
  template <PlainValue Record>
  Result<Record> As() const {
    return ReadAt<Record>(bytes_);
  }

 private:
  ByteView bytes_;
};

// Every node has at least its header, and an end node closes the path.
class DevicePath {
 public:
  // A lone end node.
  DevicePath();

  // Takes the nodes up to the first end node, which must be there; ignores what follows it.
  static Result<DevicePath> Parse(ByteView bytes);
  static Result<DevicePath> OfHandle(EFI_HANDLE handle);
  // Copies a path that the firmware gave; null is the empty path.
  static DevicePath Copy(const EFI_DEVICE_PATH_PROTOCOL* path);

  // Without the final end node. They are valid as long as this path is unchanged.
  std::vector<DevicePathNode> Nodes() const;
  std::optional<DevicePathNode> Find(uint8_t type, uint8_t subtype) const;
  bool IsEmpty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }
  bool StartsWith(const DevicePath& prefix) const;

  DevicePath& Append(const DevicePath& tail);
  DevicePath& Append(const DevicePathNode& node);
  DevicePath& Append(uint8_t type, uint8_t subtype, ByteView data);
  DevicePath& AppendFile(StringView file_name);

  // With the end node.
  ByteView View() const { return bytes_; }
  const EFI_DEVICE_PATH_PROTOCOL* Get() const;

  friend bool operator==(const DevicePath&, const DevicePath&) = default;

 private:
  ByteView Body() const;
  void Insert(ByteView nodes);

  Bytes bytes_;
};

// With the end node; 0 for null. A node of type 0 or shorter than its header ends the count.
size_t DevicePathByteSize(const EFI_DEVICE_PATH_PROTOCOL* path);

// The file on the handle's device; the file alone when the handle is null or has no path.
DevicePath BuildFilePathForHandle(EFI_HANDLE handle, StringView file_name);

struct LocatedDevice {
  EFI_HANDLE handle;
  DevicePath remaining;
};

// The handle that carries the protocol and whose own path is the longest start of this one.
Result<LocatedDevice> LocateDevicePath(const EFI_GUID& protocol, const DevicePath& path);

// For display; at most 511 characters.
String FormatDevicePathText(const DevicePath& path);

}  // namespace vorq::uefi
