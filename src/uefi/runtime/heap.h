// The memory behind malloc and operator new.
#pragma once

#include <array>
#include <cstddef>

namespace vorq::uefi {

// The firmware's pool is slow, and aligns to 8 bytes only. Small blocks are therefore cut from
// larger chunks and recycled by size; large ones are pool allocations of their own. While a secret
// is in hand (base/secret_in_hand.h), each block is zeroed as it is freed, whoever its owner was.
// Notify functions may use the heap while the code that they interrupted is using it.
class Heap {
 public:
  // Aligned to 16 bytes; null when memory has run out.
  void* Allocate(size_t size);
  void Free(void* memory);
  // The number of bytes that an allocated block can hold.
  static size_t Capacity(const void* memory);

  // Gives the chunks back to the firmware, just before the image is unloaded.
  void ReleaseChunks();

 private:
  struct Block;

  static constexpr size_t kGranule = 16;
  static constexpr size_t kLargestSmallBlock = 1024;
  static constexpr size_t kChunkSize = size_t{64} * 1024;

  static Block* AllocateFromPool(size_t capacity);
  Block* TakeSmall(size_t capacity);
  bool AddChunk();

  std::array<Block*, kLargestSmallBlock / kGranule + 1> free_lists_ = {};
  Block* chunks_ = nullptr;
  std::byte* unused_ = nullptr;
  size_t unused_size_ = 0;
};

// The heap of this image.
Heap& GetHeap();

}  // namespace vorq::uefi
