// Reads an image that nothing vouches for: the capsule around it, and a file or a section in its
// firmware volumes.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "base/buffer.h"
#include "base/guid.h"
#include "uefi/abi/firmware_volume.h"
#include "uefi/pool.h"

namespace vorq::update {

// Exactly the bytes that a flash driver will judge: a capsule without whatever trails it, or all of
// a bare image. EFI_BAD_BUFFER_SIZE for one that is cut short.
Result<ByteView> CheckCapsuleSize(ByteView file);

// What follows the header of a capsule that has the size it declares; anything else as it is.
Result<ByteView> SkipCapsuleHeader(ByteView image);

// The firmware capsule in a block that an operating system staged, unwrapped from the outer capsule
// when there is one; nothing in it has been verified yet. EFI_NOT_FOUND for any other kind.
Result<ByteView> UnwrapStagedCapsule(ByteView block, const EFI_GUID& outer_guid);

// The first firmware capsule that the previous boot left in memory, with its header.
std::optional<ByteView> FindStagedCapsule();

struct FfsFile {
  EFI_GUID name;
  EFI_FV_FILETYPE type;
  size_t size;  // With the header.
  ByteView data;
};

struct FfsSection {
  EFI_SECTION_TYPE type;
  ByteView bytes;  // With the header.
  ByteView data;
};

// The first match in walk order wins, and whatever encloses further sections or a volume is opened
// when it is met. A size or offset that leaves its enclosing block gives EFI_VOLUME_CORRUPTED.
// Results point into the image or into what this object has unpacked.
class ImageSearch {
 public:
  static constexpr int kMaxDepth = 16;
  // For all that one search unpacks.
  static constexpr size_t kMaxUnpackedSize = 128 * kMiB;

  // Volumes are looked for at steps of 4 KiB, and right after each other.
  Result<FfsFile> FindFfsFile(ByteView image, const EFI_GUID& name);
  Result<FfsSection> FindFfsSection(ByteView image, const EFI_GUID& name, EFI_SECTION_TYPE type);
  Result<FfsSection> FindFfsSection(ByteView sections, EFI_SECTION_TYPE type);

 private:
  Result<FfsFile> FindInVolume(ByteView volume, const EFI_GUID& name);
  Result<FfsFile> FindInVolumeFile(const FfsFile& file, const EFI_GUID& name);
  Result<FfsSection> DecompressSection(const FfsSection& section, EFI_SECTION_TYPE type);
  Result<ByteView> ExtractSection(const FfsSection& section);
  template <typename Block>
  Result<ByteView> Keep(Block block);

  std::vector<std::variant<Buffer, uefi::PoolBytes>> unpacked_;
  size_t allowance_ = kMaxUnpackedSize;
  int depth_ = 0;
};

}  // namespace vorq::update
