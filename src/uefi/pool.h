// Pool memory that changes hands between this image and the firmware. Memory that stays here is
// allocated with the standard containers instead.
#pragma once

#include <memory>

#include "base/bytes.h"
#include "base/text.h"

namespace vorq::uefi {

struct PoolDeleter {
  void operator()(const void* block) const;
};

// Owns a block that the firmware or another driver allocated for us.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// Passes a PoolPtr where a function returns a new block through a `T**` or a `void**`:
// `protocol->GetName(protocol, OutPtr(name))`.
template <typename T>
class OutPtr {
 public:
  explicit OutPtr(PoolPtr<T>& owner) : owner_(owner) {}
  OutPtr(const OutPtr&) = delete;
  ~OutPtr() { owner_.reset(typed_ != nullptr ? typed_ : static_cast<Pointer>(untyped_)); }

  operator std::remove_extent_t<T>**() { return &typed_; }
  operator void**() { return &untyped_; }

 private:
  using Pointer = std::remove_extent_t<T>*;

  PoolPtr<T>& owner_;
  Pointer typed_ = nullptr;
  void* untyped_ = nullptr;
};

// A pool block with its size. Converts to a ByteView.
class PoolBytes {
 public:
  PoolBytes() = default;
  PoolBytes(PoolPtr<uint8_t> block, size_t size) : block_(std::move(block)), size_(size) {}

  uint8_t* data() const { return block_.get(); }
  size_t size() const { return block_ ? size_ : 0; }
  uint8_t* begin() const { return data(); }
  uint8_t* end() const { return data() + size(); }

  // Hands the block to a caller that will free it.
  uint8_t* Release() { return block_.release(); }

 private:
  PoolPtr<uint8_t> block_;
  size_t size_ = 0;
};

// Boot-services data, or EFI_OUT_OF_RESOURCES.
Result<PoolBytes> EngineAlloc(size_t size);
Result<PoolBytes> EngineAllocZeroed(size_t size);
Result<PoolBytes> CopyToPool(ByteView bytes);
Result<PoolPtr<char16_t>> CopyToPool(StringView text);

}  // namespace vorq::uefi
