#include "uefi/runtime/heap.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/bytes.h"
#include "base/scope.h"
#include "base/secret_in_hand.h"
#include "uefi/firmware.h"

namespace vorq::uefi {
namespace {

// Keeps notify functions out at a fraction of the cost of raising the task priority.
class InterruptsOff : Pinned {
 public:
  InterruptsOff() { asm volatile("pushfq; popq %0; cli" : "=r"(flags_) : : "memory"); }
  ~InterruptsOff() { asm volatile("pushq %0; popfq" : : "r"(flags_) : "memory", "cc"); }

 private:
  uint64_t flags_;
};

constinit Heap heap;

}  // namespace

// The header in front of the memory that a caller gets.
struct Heap::Block {
  size_t capacity;
  union {
    Block* next_free;       // Of a small block.
    void* pool_allocation;  // Of a large block or a chunk.
  };

  void* Memory() { return this + 1; }
  // A chunk's first word links it to the chunk before it.
  Block*& OlderChunk() { return *static_cast<Block**>(Memory()); }
};

Heap& GetHeap() { return heap; }

void* Heap::Allocate(size_t size) {
  Block* block = nullptr;
  if (size > kLargestSmallBlock) {
    block = AllocateFromPool(size);
  } else {
    do {
      block = TakeSmall(AlignUp(size, kGranule));
    } while (block == nullptr && AddChunk());
  }
  return block != nullptr ? block->Memory() : nullptr;
}

void Heap::Free(void* memory) {
  if (memory == nullptr) return;
  Block* block = static_cast<Block*>(memory) - 1;
  if (IsSecretInHand()) std::memset(memory, 0, block->capacity);
  if (block->capacity > kLargestSmallBlock) {
    BootServices().FreePool(block->pool_allocation);
    return;
  }
  const InterruptsOff guard;
  block->next_free = std::exchange(free_lists_[block->capacity / kGranule], block);
}

size_t Heap::Capacity(const void* memory) {
  return (static_cast<const Block*>(memory) - 1)->capacity;
}

void Heap::ReleaseChunks() {
  while (chunks_ != nullptr) Free(std::exchange(chunks_, chunks_->OlderChunk())->Memory());
  *this = {};
}

Heap::Block* Heap::AllocateFromPool(size_t capacity) {
  static_assert(sizeof(Block) == kGranule);
  constexpr size_t kOverhead = sizeof(Block) + kGranule;
  void* allocation = nullptr;
  if (capacity > PTRDIFF_MAX ||
      Failed(BootServices().AllocatePool(EfiBootServicesData, capacity + kOverhead, &allocation))) {
    return nullptr;
  }
  const uintptr_t address = reinterpret_cast<uintptr_t>(allocation);
  auto* block = reinterpret_cast<Block*>(static_cast<std::byte*>(allocation) + -address % kGranule);
  block->capacity = capacity;
  block->pool_allocation = allocation;
  return block;
}

Heap::Block* Heap::TakeSmall(size_t capacity) {
  const InterruptsOff guard;
  if (Block*& first = free_lists_[capacity / kGranule]; first != nullptr) {
    return std::exchange(first, first->next_free);
  }
  const size_t size = sizeof(Block) + capacity;
  if (size > unused_size_) return nullptr;
  auto* block = reinterpret_cast<Block*>(std::exchange(unused_, unused_ + size));
  unused_size_ -= size;
  block->capacity = capacity;
  return block;
}

bool Heap::AddChunk() {
  // The pool turns interrupts back on, so it is called outside the guard.
  Block* chunk = AllocateFromPool(kChunkSize);
  if (chunk == nullptr) return false;
  const InterruptsOff guard;
  chunk->OlderChunk() = std::exchange(chunks_, chunk);
  unused_ = static_cast<std::byte*>(chunk->Memory()) + kGranule;
  unused_size_ = kChunkSize - kGranule;
  return true;
}

}  // namespace vorq::uefi
