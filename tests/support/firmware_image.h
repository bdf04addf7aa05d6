// Builds firmware images, from sections up to capsules.
#pragma once

#include <initializer_list>

#include "base/bytes.h"
#include "uefi/abi/firmware_volume.h"

namespace vorq::test {

using Parts = std::initializer_list<ByteView>;

// Each part starts on a multiple of `alignment`.
Bytes Joined(Parts parts, size_t alignment = 1);

Bytes Section(EFI_SECTION_TYPE type, ByteView data);
Bytes GuidedSection(const EFI_GUID& guid, ByteView data);
Bytes CompressionSection(uint8_t method, ByteView stream);
// As xz writes it, with the size left open; or with the size in the header, as firmware has it.
Bytes LzmaStream(ByteView plain, bool with_size = true);
inline constexpr uint8_t kLzmaMethod = 2;

Bytes File(const EFI_GUID& name, EFI_FV_FILETYPE type, Parts sections);
Bytes VolumeFile(ByteView section);
inline constexpr size_t kVolumeHeaderSize = 72;
Bytes Volume(Parts files, size_t header_size = kVolumeHeaderSize);

inline constexpr size_t kCapsuleHeaderSize = 2048;
Bytes Capsule(ByteView image);

}  // namespace vorq::test
