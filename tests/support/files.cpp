#include "support/files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace vorq::test {

Bytes ReadBuildFile(const std::string& path) {
  std::ifstream file(VORQ_BUILD_DIR "/" + path, std::ios::binary);
  Require(file.is_open(), "a file of the build is missing; tests run from the repository's root");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes OutputOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  Bytes output;
  for (int c = 0; (c = fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(c));
  Require(pclose(pipe) == 0, "a command failed");
  return output;
}

}  // namespace vorq::test
