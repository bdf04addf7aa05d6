// The first entry of a zip archive.
#pragma once

#include "base/buffer.h"
#include "base/text.h"

namespace vorq::net {

struct ZipEntry {
  std::string name;  // As the archive has it: not fit to be used as a path.
  Buffer content;
};

// The entry is stored or deflated. Where its local header lacks the CRC and sizes, they come from
// the central directory. Anything that is wrong with the archive gives EFI_CRC_ERROR.
Result<ZipEntry> UnzipRom(ByteView archive);

}  // namespace vorq::net
