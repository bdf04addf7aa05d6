/*
 * Reads files of the build whole and collects the output of commands, failing the test on errors.
 */
#include "support/files.h"

#include <cstdio>
#include <fstream>

namespace vorq::test {

Bytes ReadBuildFile(const std::string& path) {
  std::ifstream file(VORQ_BUILD_DIR "/" + path, std::ios::binary | std::ios::ate);
  Require(file.is_open(), "a file of the build is missing; tests run from the repository's root");
  // In one read: the fonts are megabytes, and every fixture loads them.
  Bytes content(static_cast<size_t>(file.tellg()));
  // The file was opened at its end so that tellg gave the size.
  file.seekg(0);
  file.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
  Require(file.good(), "a file of the build could not be read");
  return content;
}

Bytes OutputOf(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  Bytes output;
  // An int keeps EOF apart from a 0xFF byte.
  for (int c = 0; (c = fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(c));
  Require(pclose(pipe) == 0, "a command failed");
  return output;
}

}  // namespace vorq::test
