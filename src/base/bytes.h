// Runs of bytes, and the conversions between them and plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "base/result.h"

namespace vorq {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using MutableByteView = std::span<uint8_t>;

inline constexpr size_t kKiB = 1024;
inline constexpr size_t kMiB = 1024 * kKiB;

template <typename T>
concept PlainValue = std::is_trivially_copyable_v<T>;

// The bytes of one value, as they lie in memory (little-endian).
template <PlainValue T>
ByteView BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}
template <PlainValue T>
MutableByteView MutableBytesOf(T& value) {
  return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

// The bytes of the elements of a vector, string or span.
template <typename Range>
ByteView ElementBytes(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(std::data(range)),
          std::size(range) * sizeof(*std::data(range))};
}
template <typename Range>
MutableByteView MutableElementBytes(Range& range) {
  return {reinterpret_cast<uint8_t*>(std::data(range)),
          std::size(range) * sizeof(*std::data(range))};
}

inline ByteView ViewOf(const void* data, size_t size) {
  return {static_cast<const uint8_t*>(data), size};
}

Bytes ToVector(ByteView bytes);
bool SameBytes(ByteView a, ByteView b);
void Append(Bytes& to, ByteView bytes);

// Copies as much as fits and returns how much that was. The two may overlap.
size_t CopyBytes(MutableByteView to, ByteView from);

// Zeroes a secret in a way that the optimiser cannot drop.
void Wipe(MutableByteView secret);

// The `size` bytes at `offset`, or EFI_BAD_BUFFER_SIZE when they do not all lie inside.
template <typename Byte>
Result<std::span<Byte>> Slice(std::span<Byte> bytes, size_t offset, size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return EFI_BAD_BUFFER_SIZE;
  return bytes.subspan(offset, size);
}
inline Result<ByteView> Slice(ByteView bytes, size_t offset, size_t size) {
  return Slice<const uint8_t>(bytes, offset, size);
}

// The value at `offset`, whatever its alignment.
template <PlainValue T>
Result<T> ReadAt(ByteView bytes, size_t offset = 0) {
  const ByteView source = TRY(Slice(bytes, offset, sizeof(T)));
  T value;
  std::memcpy(&value, source.data(), sizeof(T));
  return value;
}

template <PlainValue T>
EFI_STATUS WriteAt(MutableByteView bytes, size_t offset, const T& value) {
  CopyBytes(TRY(Slice(bytes, offset, sizeof(T))), BytesOf(value));
  return EFI_SUCCESS;
}

// The whole elements that the bytes hold, such as the numbers of a BootOrder.
template <PlainValue T>
std::vector<T> ToElements(ByteView bytes) {
  std::vector<T> elements(bytes.size() / sizeof(T));
  CopyBytes(MutableElementBytes(elements), bytes);
  return elements;
}

// The little-endian number in the first eight bytes or fewer.
uint64_t LoadUnsigned(ByteView bytes);
int64_t LoadSigned(ByteView bytes);
// Stores the number little-endian across all the bytes, cutting or zero-extending it.
void StoreUnsigned(MutableByteView bytes, uint64_t value);

constexpr size_t AlignUp(size_t value, size_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace vorq
