// What a <name>_fuzz.cpp defines.
#pragma once

#include <vector>

#include "base/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace vorq::fuzz {

// Optional: well-formed inputs to start from, besides the files in tests/fuzz/<name>/.
std::vector<Bytes> Seeds();

}  // namespace vorq::fuzz
