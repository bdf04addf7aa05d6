// Device paths as plain bytes, made without the code under test.
#pragma once

#include <initializer_list>

#include "base/text.h"
#include "uefi/abi/device_path.h"

namespace vorq::fake {

Bytes PathNode(uint8_t type, uint8_t subtype, ByteView body);
// The PCI root bridge, and one function of a device on it.
Bytes PciNodes(uint8_t device, uint8_t function = 0);
Bytes FileNode(StringView path);
Bytes Join(std::initializer_list<ByteView> pieces);

// Adds the end node, and leaves it off.
Bytes Ended(ByteView nodes);
ByteView NodesOf(const EFI_DEVICE_PATH_PROTOCOL* path);

}  // namespace vorq::fake
