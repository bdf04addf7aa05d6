// Inputs as files.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "base/bytes.h"

namespace vorq::fuzz {

inline Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

inline void WriteFile(const std::string& path, ByteView content) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(content.data()), std::ssize(content));
}

}  // namespace vorq::fuzz
