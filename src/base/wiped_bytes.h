// Bytes that may hold a secret, such as a packet with a password in it.
#pragma once

#include <memory>
#include <vector>

#include "base/bytes.h"

namespace vorq {

// Zeroes every block before it is freed: the last one, and each that growth leaves behind.
template <typename T, template <typename> typename Inner = std::allocator>
class WipingAllocator : public Inner<T> {
 public:
  using value_type = T;
  template <typename U>
  struct rebind {  // NOLINT(readability-identifier-naming): the name that allocators must use.
    using other = WipingAllocator<U, Inner>;
  };

  WipingAllocator() = default;
  template <typename U>
  explicit WipingAllocator(const WipingAllocator<U, Inner>& other) : Inner<T>(other) {}

  void deallocate(T* block, size_t count) {
    Wipe({reinterpret_cast<uint8_t*>(block), count * sizeof(T)});
    Inner<T>::deallocate(block, count);
  }
};

using WipedBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

}  // namespace vorq
