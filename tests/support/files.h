#pragma once

#include <string>

#include "base/bytes.h"

namespace vorq::test {

// A file that the build made, by its path below the build folder. It must exist.
Bytes ReadBuildFile(const std::string& path);

// What a shell command prints. It must succeed.
Bytes OutputOf(const std::string& command);

}  // namespace vorq::test
