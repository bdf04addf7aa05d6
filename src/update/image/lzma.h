#pragma once

#include "base/buffer.h"

namespace vorq::update {

// Decodes a stream with the 13-byte header of five property bytes and the output size. Where the
// header leaves the size open, the stream's end marker decides. EFI_OUT_OF_RESOURCES for an output
// of more than `limit` bytes.
Result<Buffer> DecodeLzma(ByteView stream, size_t limit);

}  // namespace vorq::update
