#include "update/net/trace.h"

namespace vorq::net {
std::string DumpBytes(ByteView bytes, StringView format) {
  std::string dump;
  for (const uint8_t byte : bytes) dump += Narrow(Format(format, byte));
  return dump;
}

}  // namespace vorq::net
