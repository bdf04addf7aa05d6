#include "base/buffer.h"

#include <algorithm>
#include <new>

namespace vorq {
namespace {

// More than any pool hands out; refusing it here keeps size arithmetic far from overflow.
constexpr size_t kLargestBuffer = 1024 * kMiB;

}  // namespace

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  data_ = std::move(other.data_);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

Result<Buffer> Buffer::Allocate(size_t size) {
  if (size > kLargestBuffer) return EFI_OUT_OF_RESOURCES;
  Buffer buffer;
  buffer.data_.reset(new (std::nothrow) uint8_t[size]);
  if (!buffer.data_) return EFI_OUT_OF_RESOURCES;
  std::memset(buffer.data(), 0, size);
  buffer.size_ = size;
  return buffer;
}

Result<Buffer> Buffer::CopyOf(ByteView bytes) {
  Buffer buffer = TRY(Allocate(bytes.size()));
  CopyBytes(buffer, bytes);
  return buffer;
}

void Buffer::Truncate(size_t size) { size_ = std::min(size_, size); }

}  // namespace vorq
