// The image entry of a zip archive.
#pragma once

#include "base/buffer.h"
#include "base/text.h"

namespace vorq::net {

struct ZipEntry {
  std::string name;  // As the archive has it: not fit to be used as a path.
  Buffer content;
};

// A name that ends in ".CAP", in any case: what a capsule is called.
bool HasCapsuleExtension(std::string_view name);

// The image is the first entry named as a capsule, wherever it sits, or else the first entry that
// is not a folder. It is stored or deflated, in a plain or a Zip64 archive; the central directory
// says where it is and what its CRC and sizes are, and its local header must agree. An archive
// without a central directory is read as its first entry alone. Anything that is wrong with the
// archive gives EFI_CRC_ERROR.
Result<ZipEntry> UnzipRom(ByteView archive);

}  // namespace vorq::net
