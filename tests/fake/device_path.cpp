#include "fake/device_path.h"

#include "base/byte_writer.h"
#include "fake/service.h"

namespace vorq::fake {

Bytes PathNode(uint8_t type, uint8_t subtype, ByteView body) {
  const size_t length = sizeof(EFI_DEVICE_PATH_PROTOCOL) + body.size();
  return ByteWriter().U8(type).U8(subtype).U16(length).Append(body).Take();
}

Bytes PciNodes(uint8_t device, uint8_t function) {
  constexpr uint32_t kPciRootId = 0x0A0341D0;
  return Join({PathNode(ACPI_DEVICE_PATH, ACPI_DP, ByteWriter().U32(kPciRootId).U32(0).View()),
               PathNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{function, device})});
}

Bytes FileNode(StringView path) {
  return PathNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, TerminatedBytes(path));
}

Bytes Join(std::initializer_list<ByteView> pieces) {
  Bytes joined;
  for (const ByteView piece : pieces) Append(joined, piece);
  return joined;
}

Bytes Ended(ByteView nodes) {
  return Join({nodes, PathNode(END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {})});
}

ByteView NodesOf(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  size_t size = 0;
  while (path->Type != END_DEVICE_PATH_TYPE) {
    if (path->Length < sizeof(*path)) {
      Violation("a device path with a node shorter than its header was given to the firmware");
      break;
    }
    size += path->Length;
    path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(start + size);
  }
  return {start, size};
}

}  // namespace vorq::fake
