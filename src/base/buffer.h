// Memory whose size is chosen by outside data.
#pragma once

#include <memory>

#include "base/bytes.h"

namespace vorq {

// A file, a packet or an image header can ask for more than there is. Such a request must fail
// with a status, whereas a standard container would stop the machine. Converts to a ByteView.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept { *this = std::move(other); }
  Buffer& operator=(Buffer&& other) noexcept;

  // Zero-filled, or EFI_OUT_OF_RESOURCES.
  static Result<Buffer> Allocate(size_t size);
  static Result<Buffer> CopyOf(ByteView bytes);

  // Forgets the bytes from `size` on.
  void Truncate(size_t size);

  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t index) { return data_[index]; }
  uint8_t operator[](size_t index) const { return data_[index]; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};

}  // namespace vorq
