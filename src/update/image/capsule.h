// The capsule around a firmware image.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/guid.h"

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

}  // namespace vorq::update
