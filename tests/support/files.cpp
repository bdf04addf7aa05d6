#include "support/files.h"

#include <fstream>
#include <iterator>

namespace vorq::test {

Bytes ReadBuildFile(const std::string& path) {
  std::ifstream file(VORQ_BUILD_DIR "/" + path, std::ios::binary);
  Require(file.is_open(), "a file of the build is missing; tests run from the repository's root");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vorq::test
