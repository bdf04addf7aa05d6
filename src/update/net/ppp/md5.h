// MD5 (RFC 1321), which CHAP calls for. It is fit for nothing else.
#pragma once

#include <array>

#include "base/bytes.h"

namespace vorq::net {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5Compute(ByteView input);

}  // namespace vorq::net
