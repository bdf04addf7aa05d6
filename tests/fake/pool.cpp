/*
 * Serves pool blocks from malloc and page runs from mmap, and books each one in a map under its
 * address, so that a free can be matched against what was handed out. Memory goes to
 * LookAtFreedMemory while it is still readable, both when it is freed and when the pool is
 * destroyed. The destructor releases whatever is left, and reports held blocks unless leaks are
 * allowed.
 */
#include "fake/pool.h"

#include <sys/mman.h>

#include <cstdlib>

#include "fake/freed_memory.h"
#include "fake/service.h"

namespace vorq::fake {
namespace {

// Fresh memory is not zero on real firmware either.
constexpr int kFreshByte = 0xAF;
constexpr size_t kLargestAllocation = 512 * kMiB;

}  // namespace

Pool::~Pool() {
  std::string leaks;
  for (const auto& [buffer, block] : blocks_) {
    // Held blocks of other types, and held pages, are looked at and released without counting as
    // leaks.
    if (block.type == EfiBootServicesData) leaks += " " + std::to_string(block.size);
    LookAtFreedMemory({static_cast<const uint8_t*>(buffer), block.size}, "pool block held");
    std::free(buffer);
  }
  for (const auto& [address, pages] : pages_) {
    LookAtFreedMemory({reinterpret_cast<const uint8_t*>(address), pages * EFI_PAGE_SIZE},
                      "pages held");
    munmap(reinterpret_cast<void*>(address), pages * EFI_PAGE_SIZE);
  }
  if (!leaks.empty() && !leaks_allowed_) Violation("pool blocks leaked, of sizes" + leaks);
}

void* Pool::Allocate(size_t size, EFI_MEMORY_TYPE type) {
  void* buffer = std::memset(std::malloc(size), kFreshByte, size);
  blocks_[buffer] = {size, type};
  return buffer;
}

void* Pool::Copy(ByteView bytes) {
  auto* buffer = static_cast<uint8_t*>(Allocate(bytes.size()));
  CopyBytes({buffer, bytes.size()}, bytes);
  return buffer;
}

char16_t* Pool::Copy(StringView text) {
  return static_cast<char16_t*>(Copy(TerminatedBytes(text)));
}

EFI_STATUS Pool::AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  if (buffer == nullptr || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  if (size > kLargestAllocation) return EFI_OUT_OF_RESOURCES;
  *buffer = Allocate(size, type);
  return EFI_SUCCESS;
}

EFI_STATUS Pool::FreePool(void* buffer) {
  const auto block = blocks_.find(buffer);
  if (block == blocks_.end()) {
    Violation("FreePool of memory that the pool does not own");
    return EFI_INVALID_PARAMETER;
  }
  // The caller gives only a pointer, so the size comes from the map entry and has to be read
  // before the erase.
  LookAtFreedMemory({static_cast<const uint8_t*>(buffer), block->second.size}, "pool");
  blocks_.erase(block);
  std::free(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS Pool::AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages,
                               uint64_t* address) {
  if (address == nullptr || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
  // Placement is left to mmap, so a request for a fixed address is turned down whatever the
  // address.
  if (how == AllocateAddress) return EFI_NOT_FOUND;
  // Dividing the limit keeps a huge page count from overflowing the product below. With 4 KiB
  // pages, 512 MiB allows 131072 of them.
  if (pages > kLargestAllocation / EFI_PAGE_SIZE) return EFI_OUT_OF_RESOURCES;
  const size_t size = pages * EFI_PAGE_SIZE;
  void* memory =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  // A request for zero pages ends here too, as mmap refuses an empty length.
  if (memory == MAP_FAILED) return EFI_OUT_OF_RESOURCES;
  const auto start = reinterpret_cast<uint64_t>(memory);
  // On entry *address is the highest address the run may touch, so the last byte counts: one page
  // at 0x40000000 ends at 0x40000FFF, and a limit of exactly that accepts it.
  if (how == AllocateMaxAddress && start + size - 1 > *address) {
    munmap(memory, size);
    return EFI_OUT_OF_RESOURCES;
  }
  std::memset(memory, kFreshByte, size);
  pages_[start] = pages;
  *address = start;
  return EFI_SUCCESS;
}

EFI_STATUS Pool::FreePages(uint64_t address, size_t pages) {
  const auto run = pages_.find(address);
  // A run is given back whole. Start and count must both match, so freeing 2 pages of a run of 4
  // is a violation and leaves it allocated.
  if (run == pages_.end() || run->second != pages) {
    Violation("FreePages of something other than one allocation");
    return EFI_NOT_FOUND;
  }
  LookAtFreedMemory({reinterpret_cast<const uint8_t*>(address), pages * EFI_PAGE_SIZE}, "pages");
  munmap(reinterpret_cast<void*>(address), pages * EFI_PAGE_SIZE);
  pages_.erase(run);
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
