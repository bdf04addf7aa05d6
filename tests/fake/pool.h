// Pool and page allocation. Boot-services pool that is still held at switch-off is a leak.
#pragma once

#include <map>

#include "base/text.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

class Pool {
 public:
  ~Pool();

  // For protocols that hand pool memory to their caller. These never fail.
  void* Allocate(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData);
  void* Copy(ByteView bytes);
  char16_t* Copy(StringView text);

  size_t allocations() const { return blocks_.size(); }
  // For code that rightly leaves memory to the rest of the boot.
  void AllowLeaks() { leaks_allowed_ = true; }

  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer);
  EFI_STATUS FreePool(void* buffer);
  // Pages always lie below 2 GiB.
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages,
                           uint64_t* address);
  EFI_STATUS FreePages(uint64_t address, size_t pages);

 private:
  struct Block {
    size_t size;
    EFI_MEMORY_TYPE type;
  };

  std::map<void*, Block> blocks_;
  std::map<uint64_t, size_t> pages_;
  bool leaks_allowed_ = false;
};

}  // namespace vorq::fake
