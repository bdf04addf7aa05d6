#include "base/bytes.h"

#include <algorithm>
#include <climits>

namespace vorq {

Bytes ToVector(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

bool SameBytes(ByteView a, ByteView b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void Append(Bytes& to, ByteView bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

size_t CopyBytes(MutableByteView to, ByteView from) {
  const size_t size = std::min(to.size(), from.size());
  if (size != 0) std::memmove(to.data(), from.data(), size);
  return size;
}

void Wipe(MutableByteView secret) {
  for (volatile uint8_t& byte : secret) byte = 0;
}

uint64_t LoadUnsigned(ByteView bytes) {
  uint64_t value = 0;
  CopyBytes(MutableBytesOf(value), bytes);
  return value;
}

int64_t LoadSigned(ByteView bytes) {
  if (bytes.empty()) return 0;
  const size_t unused_bits =
      (sizeof(uint64_t) - std::min(bytes.size(), sizeof(uint64_t))) * CHAR_BIT;
  return static_cast<int64_t>(LoadUnsigned(bytes) << unused_bits) >> unused_bits;
}

void StoreUnsigned(MutableByteView bytes, uint64_t value) {
  std::fill(bytes.begin(), bytes.end(), 0);
  CopyBytes(bytes, BytesOf(value));
}

}  // namespace vorq
