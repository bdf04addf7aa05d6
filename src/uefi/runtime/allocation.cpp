// The allocation functions of C and C++. Those that can answer null do; the others end in Fatal.

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/fatal.h"
#include "uefi/runtime/heap.h"

using vorq::uefi::GetHeap;
using vorq::uefi::Heap;

extern "C" {

void* malloc(size_t size) { return GetHeap().Allocate(size); }

void free(void* memory) { GetHeap().Free(memory); }

void* calloc(size_t count, size_t element_size) {
  size_t size = 0;
  if (__builtin_mul_overflow(count, element_size, &size)) return nullptr;
  void* memory = malloc(size);
  return memory != nullptr ? memset(memory, 0, size) : nullptr;
}

void* realloc(void* memory, size_t size) {
  if (memory == nullptr) return malloc(size);
  const size_t capacity = Heap::Capacity(memory);
  if (size <= capacity) return memory;
  void* larger = malloc(size);
  if (larger != nullptr) {
    memcpy(larger, memory, capacity);
    free(memory);
  }
  return larger;
}

}  // extern "C"

const std::nothrow_t std::nothrow;

void* operator new(size_t size) {
  void* memory = malloc(size);
  vorq::Require(memory != nullptr, "out of memory");
  return memory;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t& /*tag*/) noexcept { return malloc(size); }

void operator delete(void* memory) noexcept { free(memory); }
void operator delete[](void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t /*size*/) noexcept { free(memory); }
void operator delete[](void* memory, size_t /*size*/) noexcept { free(memory); }
